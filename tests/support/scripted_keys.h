#pragma once
// A host that types a script of keys into the console, one key event at each poll that finds the
// type-ahead buffer empty, as a player would.
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/host_hooks.h"
#include "platform/machine.h"
#include "platform/program_exit.h"

namespace pp::testing {

// What one key event puts into the type-ahead buffer: one byte, 0 and a scan code, or nothing
// (a poll at which no key comes).
using KeyBytes = std::vector<std::uint8_t>;

// A plain byte, or an extended key (0, then its scan code).
struct Key {
  std::uint8_t byte = 0;
  bool extended = false;
  // Implicit, so that a script can list Keys.
  operator KeyBytes() const { return extended ? KeyBytes{0, byte} : KeyBytes{byte}; }
};

// Status of a run that waited for a key the script did not have.
inline constexpr int kScriptUsedUp = 3;

class ScriptedKeys : public platform::HostHooks {
 public:
  void OnConsolePoll(platform::Machine& machine) override {
    ++polls;
    if (polls == 1 && at_first_poll) at_first_poll();
    if (!machine.console.Empty()) return;
    if (keys.empty()) {
      if (end_when_used_up && ++idle_polls > kIdlePollLimit) platform::Terminate(kScriptUsedUp);
      return;
    }
    idle_polls = 0;
    for (std::uint8_t byte : keys.front()) machine.console.PushByte(byte);
    keys.pop_front();
    ++fed;
    if (on_feed) on_feed(fed);
  }

  std::deque<KeyBytes> keys;
  // Whether a program still waiting once the script is used up ends the run with kScriptUsedUp.
  bool end_when_used_up = true;
  // Runs at the first poll.
  std::function<void()> at_first_poll;
  // Runs after each key event is fed, with the number fed so far.
  std::function<void(int)> on_feed;
  int polls = 0;
  int fed = 0;
  int idle_polls = 0;

 private:
  // Polls of an empty console with nothing left to type that a waiting program is allowed.
  static constexpr int kIdlePollLimit = 1000;
};

}  // namespace pp::testing
