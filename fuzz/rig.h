#pragma once
// What every fuzz target shares: a data folder and a save folder for the fuzzer process, a key
// feeder that ends the program once its keys are used up, and a program on a fresh machine with
// every buffer and table allocated at its start-up size.
#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "format/adapters.h"
#include "host/run_to_exit.h"
#include "platform/host_hooks.h"
#include "platform/machine.h"
#include "platform/program_exit.h"
#include "program/program.h"

namespace pp::fuzz {

using Bytes = std::vector<std::uint8_t>;

// A data folder and a save folder under the system's temporary folder, removed at the end.
class Folders {
 public:
  Folders();
  ~Folders();
  Folders(const Folders&) = delete;
  Folders& operator=(const Folders&) = delete;

  void WriteData(std::string_view name, std::span<const std::uint8_t> bytes) const;
  // Empties the save folder, so that one input's saved games do not reach the next.
  void ClearSaves() const;
  platform::MachineConfig Config(platform::AdapterKind adapter) const;

 private:
  std::filesystem::path root_;
};

// The process's folders, made at the first call: libFuzzer hands each input to a plain function,
// so the folders have to outlive the calls.
const Folders& ProcessFolders();

// The exit status of a run that waited for a key after the feeder's keys were used up.
inline constexpr int kKeysUsedUp = 3;

// Puts the next key into the type-ahead buffer whenever the program polls an empty console. A
// byte below 80h is that key; 80h and above is the extended key with scan code byte - 80h. Once
// the keys are used up, the next poll that finds the buffer empty ends the program.
class KeyFeeder : public platform::HostHooks {
 public:
  explicit KeyFeeder(std::span<const std::uint8_t> keys) : keys_(keys) {}
  void OnConsolePoll(platform::Machine& machine) override;

 private:
  std::span<const std::uint8_t> keys_;
  std::size_t next_ = 0;
};

// Every adapter the entry accepts: the catalogue's entries (format/adapters.h), also for the
// targets' `using namespace pp::fuzz`.
using Adapter = AdapterInfo;
using ::pp::kAdapters;

// A program on a fresh machine of that adapter, with SelectDisplayDriver run for its letter and
// every buffer and table the start-up allocates, each a block of its own of exactly its size so
// that the sanitizer stops a step past one. The ColourFile holds distinct colour pairs.
class Rig {
 public:
  Rig(const Folders& folders, Adapter adapter, std::span<const std::uint8_t> keys = {});
  ~Rig();
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  // False while the adapter has no driver of its own yet: SelectDisplayDriver then leaves the EGA
  // driver in the table, which cannot draw on that machine.
  bool has_driver() const { return has_driver_; }

  // Runs the engine code; returns the exit status when the program ended, nothing otherwise.
  template <typename F>
  std::optional<int> Run(F&& code) {
    bool returned = false;
    const int status = host::RunToExit([&] {
      code(program);
      returned = true;
      return 0;
    });
    if (returned) return std::nullopt;
    return status;
  }

 private:
  std::span<std::uint8_t> Block(std::size_t bytes);
  std::deque<Bytes> blocks_;
  bool has_driver_ = true;

 public:
  platform::Machine machine;
  Program program;
  KeyFeeder feeder;
};

// Splits a fuzz input into a file and a control trailer of exactly `trailer_bytes` bytes taken
// from its end (zeros stand in for what a short input lacks), so that the file part stays
// whatever the mutator made of it.
struct SplitInput {
  std::span<const std::uint8_t> file;
  std::array<std::uint8_t, 64> trailer{};
};
SplitInput SplitTrailer(std::span<const std::uint8_t> input, std::size_t trailer_bytes);

}  // namespace pp::fuzz
