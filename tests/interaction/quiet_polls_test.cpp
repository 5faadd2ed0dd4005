// Polls made in one step while the host has nothing to do: a wait for a key and a replay's blink
// end at the same machine time, with the same poll count, ticks, stick countdown and key, as
// when the host takes its turn at every poll.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "interaction/input.h"
#include "interaction/replay.h"
#include "platform/machine.h"
#include "program/program.h"

namespace pp {
namespace {

// Hands the console an Esc at the first poll at or after machine time `key_at`; when quiet, it
// says so until then. It notes the moment of each of its turns, and of the first turn after
// each tick (when a real host hears the tick's sound and sees its drawing).
class TimedKeyHost final : public platform::HostHooks {
 public:
  TimedKeyHost(platform::Cycles key_at, bool quiet) : key_at_(key_at), quiet_(quiet) {}
  void OnConsolePoll(platform::Machine& machine) override {
    const platform::Cycles now = machine.clock.Now();
    turn_times.push_back(now);
    if (machine.clock.TicksDelivered() != ticks_seen_) {
      ticks_seen_ = machine.clock.TicksDelivered();
      tick_turns.push_back(now);
    }
    if (given_ || now < key_at_) return;
    machine.console.PushByte(27);
    given_ = true;
  }
  platform::Cycles QuietUntil(platform::Machine&) override {
    return quiet_ && !given_ ? key_at_ : 0;
  }
  std::vector<platform::Cycles> turn_times;
  std::vector<platform::Cycles> tick_turns;

 private:
  platform::Cycles key_at_;
  bool quiet_;
  bool given_ = false;
  std::uint64_t ticks_seen_ = 0;
};

struct Stick {
  const char* name;
  bool port_installed;
  bool connected;
  double x, y;
  bool button;
  // Polls before the stick's next reading when the wait starts.
  std::uint8_t countdown;
};

struct Outcome {
  std::uint8_t key = 0;
  platform::Cycles now = 0;
  std::uint64_t polls = 0;
  std::vector<platform::Cycles> ticks;
  std::vector<platform::Cycles> tick_turns;
  std::uint8_t countdown = 0;
  std::uint8_t absent = 0;
  std::uint8_t previous_key = 0;
  std::vector<platform::Cycles> turn_times;
  bool operator==(const Outcome& o) const {
    return key == o.key && now == o.now && polls == o.polls && ticks == o.ticks &&
           tick_turns == o.tick_turns && countdown == o.countdown && absent == o.absent &&
           previous_key == o.previous_key;
  }
};

enum class Wait { kKey, kBlink };

Outcome Play(const Stick& stick, Wait wait, platform::Cycles key_at, bool quiet) {
  platform::MachineConfig config = platform::DefaultMachineConfig();
  config.game_port_installed = stick.port_installed;
  platform::Machine machine(config);
  machine.game_port.SetConnected(stick.connected);
  machine.game_port.SetStick(stick.x, stick.y);
  machine.game_port.SetButton(0, stick.button);
  Program p(machine);
  p.input.JoystickCountdown = stick.countdown;
  p.keys.PreviousKey = 1;
  // An odd start, so that no poll lines up with a tick by chance.
  machine.clock.Advance(12345);
  Outcome outcome;
  struct TickLog {
    platform::Clock* clock;
    std::vector<platform::Cycles>* ticks;
  } log{&machine.clock, &outcome.ticks};
  machine.clock.SetVector(platform::kTimerTickVector, {[](void* context) {
                                                         auto* l = static_cast<TickLog*>(context);
                                                         l->ticks->push_back(l->clock->Now());
                                                       },
                                                       &log});
  TimedKeyHost host(key_at, quiet);
  machine.SetHost(&host);
  if (wait == Wait::kKey) {
    outcome.key = WaitKey(p);
  } else {
    p.replay.ReplayDelayCount = 9000;
    ReplayDelay(p);
  }
  machine.SetHost(nullptr);
  outcome.now = machine.clock.Now();
  outcome.polls = machine.console.Polls();
  outcome.countdown = p.input.JoystickCountdown;
  outcome.absent = p.input.JoystickAbsent;
  outcome.previous_key = p.keys.PreviousKey;
  outcome.tick_turns = host.tick_turns;
  outcome.turn_times = host.turn_times;
  return outcome;
}

void ExpectSame(const Outcome& every, const Outcome& quiet) {
  EXPECT_TRUE(every == quiet) << "now " << every.now << " / " << quiet.now << ", polls "
                              << every.polls << " / " << quiet.polls << ", ticks "
                              << every.ticks.size() << " / " << quiet.ticks.size()
                              << ", turns after a tick " << every.tick_turns.size() << " / "
                              << quiet.tick_turns.size() << ", countdown " << int{every.countdown}
                              << " / " << int{quiet.countdown} << ", key " << int{every.key}
                              << " / " << int{quiet.key};
}

TEST(QuietPollsTest, AWaitAndABlinkEndAsTheyDoPollByPoll) {
  const Stick sticks[] = {
      {"no game port", false, true, 0, 0, false, 0},
      {"no stick answering", true, false, 0, 0, false, 7},
      {"centred", true, true, 0, 0, false, 0},
      {"resting off centre", true, true, 0.3, -0.3, false, 13},
      {"held left, read after 20 polls", true, true, -1, 0, false, 20},
      {"button down, read after 3 polls", true, true, 0, 0, true, 3},
  };
  constexpr platform::Cycles kNever = ~platform::Cycles{0};
  for (const Stick& stick : sticks) {
    for (const Wait wait : {Wait::kKey, Wait::kBlink}) {
      SCOPED_TRACE(std::string(stick.name) + (wait == Wait::kKey ? ", key" : ", blink"));
      // A blink that runs out, and a wait for a key about sixty ticks away.
      const platform::Cycles far =
          wait == Wait::kKey ? platform::MillisecondsToCycles(3300) : kNever;
      const Outcome every = Play(stick, wait, far, false);
      const Outcome quiet = Play(stick, wait, far, true);
      ExpectSame(every, quiet);
      // Made in steps: a host turn or two a tick or a reading of the stick, not one a poll (a
      // held stick or button ends the wait for a key at its first reading).
      if (every.polls > 1000) {
        EXPECT_GT(every.ticks.size(), 10u);
        EXPECT_LT(quiet.turn_times.size() * 10, every.turn_times.size());
      }
      // The key due at the very moment of a poll, or just after it, over the first two
      // readings of the stick and a tick: the quiet host is woken at that poll all the same.
      for (std::size_t turn = 1; turn < 120 && turn < every.turn_times.size(); ++turn) {
        for (const platform::Cycles key_at : {every.turn_times[turn], every.turn_times[turn] + 1}) {
          SCOPED_TRACE("key at " + std::to_string(key_at));
          ExpectSame(Play(stick, wait, key_at, false), Play(stick, wait, key_at, true));
        }
      }
    }
  }
}

}  // namespace
}  // namespace pp
