// pp-soak: plays a story (the built-in demo unless --data) with seeded random keys and stick
// moves for a number of commands, restarting the program whenever it ends, and checks at the
// start of every command (every key-command loop, which begins with the keyboard flush) that
// the pointer is within its limits, that the current state is in the state table, that the
// screen is in the adapter's graphics mode, and that the program still answers keys: a command
// that takes more than a bounded number of polls or keys is a hang.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "demo/demo_files.h"
#include "format/adapters.h"
#include "format/story_numbers.h"
#include "frame/entry.h"
#include "host/run_to_exit.h"
#include "host/scan_out.h"
#include "kit/file_io.h"
#include "kit/saved_game.h"
#include "kit/world_file.h"
#include "platform/host_hooks.h"
#include "platform/machine.h"
#include "platform/program_exit.h"
#include "program/program.h"
#include "program/world_records.h"

namespace {

using pp::AdapterInfo;
using pp::AdapterLetters;
using pp::FindAdapter;
using pp::JoinAdapterLetters;

// A replayed choice at the slowest pace takes six waits of 20000 polls; a command ten times
// that long is stuck.
constexpr std::uint64_t kMaxPollsPerCommand = 1'200'000;
// Keys typed outside a replay in one command: a player's command takes a handful; thousands
// mean a prompt that never lets go.
constexpr std::uint64_t kMaxKeysPerCommand = 5'000;
// Scanning out a whole frame costs more than a command; every so often is enough.
constexpr std::uint64_t kScanOutEvery = 97;
// The program's exit status when the soak itself ends it.
constexpr int kSoakStop = 250;
constexpr std::uint16_t kPointerRows = 23;
constexpr std::uint16_t kPointerColumns = 38;
constexpr std::uint16_t kReplayLogWords = 1998;

// The catalogue's entry: letter, kind, graphics scan mode and raster.
using Adapter = AdapterInfo;

// One key event: the bytes it puts into the type-ahead buffer together.
using KeyEvent = std::vector<std::uint8_t>;

// Keys a player might press, with how often (in thousandths) the soak presses them.
struct WeightedKey {
  int weight;
  KeyEvent bytes;  // empty: a random byte
};

const std::vector<WeightedKey>& KeyTable() {
  static const std::vector<WeightedKey> table = {
      {120, {0, 72}}, {120, {0, 80}}, {120, {0, 75}}, {120, {0, 77}},  // Up Down Left Right
      {25, {0, 71}},  {25, {0, 73}},  {25, {0, 79}},  {25, {0, 81}},   // Home PgUp End PgDn
      {110, {13}},    {40, {32}},                                      // Enter Space
      {10, {'a'}},    {5, {'A'}},     {3, {'r'}},     {1, {'R'}},      // Again, Replay
      {10, {'s'}},    {5, {'S'}},     {15, {'c'}},    {5, {'C'}},      // Save, Load
      {8, {0, 59}},   {8, {0, 60}},                                    // F1 F2
      {15, {27}},     {3, {'y'}},     {2, {'Y'}},     {20, {'n'}},     // Esc and its answers
      {10, {0, 82}},  {10, {0, 83}},                                   // Ins Del
      {10, {0, 32}},  {10, {0, 19}},                                   // Alt+D, Alt+R
      {6, {'0'}},     {6, {'1'}},     {6, {'2'}},     {6, {'3'}},     {6, {'4'}},  // slot digits
      {6, {'5'}},     {6, {'6'}},     {6, {'7'}},     {6, {'8'}},     {6, {'9'}},
      {40, {}},  // any byte
  };
  return table;
}

struct Totals {
  std::uint64_t commands = 0;
  std::uint64_t runs = 0;
  std::uint64_t keys = 0;
  std::uint64_t polls = 0;
  std::uint64_t longest_command_polls = 0;
  std::uint64_t longest_command_keys = 0;
  std::uint16_t highest_episode = 0;
  std::uint64_t replayed_commands = 0;
};

class SoakHost final : public pp::platform::HostHooks {
 public:
  SoakHost(std::uint64_t seed, std::uint64_t commands, const Adapter& adapter)
      : rng_(seed), target_(commands), adapter_(adapter) {}

  void Attach(pp::Program& p) {
    program_ = &p;
    flushes_seen_ = 0;
    command_polls_ = 0;
    command_keys_ = 0;
    gap_ = 0;
    hold_ = 0;
  }

  void OnConsolePoll(pp::platform::Machine& machine) override {
    ++totals_.polls;
    ++command_polls_;
    if (machine.console.Flushes() != flushes_seen_) {
      flushes_seen_ = machine.console.Flushes();
      StartCommand(machine);
    }
    if (command_polls_ > kMaxPollsPerCommand || command_keys_ > kMaxKeysPerCommand) {
      Fail("hang: a command took " + std::to_string(command_polls_) + " polls and " +
           std::to_string(command_keys_) + " keys");
    }
    MoveStick(machine);
    if (!machine.console.Empty()) return;
    if (gap_ > 0) {
      --gap_;
      return;
    }
    const KeyEvent key = NextKey();
    for (const std::uint8_t byte : key) machine.console.PushByte(byte);
    ++totals_.keys;
    if (program_->replay.ReplayRunning == 0) ++command_keys_;
    // Most keys come at once, some after a pause: a player's rhythm, and time for the replay's
    // blink and the stick's repeat to run.
    gap_ = Below(10) < 7 ? 0 : 1 + Below(40);
  }

  bool finished() const { return finished_; }
  const std::string& failure() const { return failure_; }
  const Totals& totals() const { return totals_; }
  void CountRun() { ++totals_.runs; }

 private:
  std::uint64_t Below(std::uint64_t n) { return rng_() % n; }

  KeyEvent NextKey() {
    int total = 0;
    for (const WeightedKey& k : KeyTable()) total += k.weight;
    int pick = static_cast<int>(Below(static_cast<std::uint64_t>(total)));
    for (const WeightedKey& k : KeyTable()) {
      if (pick < k.weight) {
        if (k.bytes.empty()) return {static_cast<std::uint8_t>(Below(256))};
        return k.bytes;
      }
      pick -= k.weight;
    }
    return {13};
  }

  // Now and then the stick is held in a direction for a while, or its button pressed.
  void MoveStick(pp::platform::Machine& machine) {
    if (hold_ > 0) {
      if (--hold_ == 0) {
        machine.game_port.SetStick(0, 0);
        machine.game_port.SetButton(0, false);
      }
      return;
    }
    if (Below(4000) != 0) return;
    hold_ = 1 + Below(3000);
    if (Below(4) == 0) {
      machine.game_port.SetButton(0, true);
      hold_ = 1 + Below(20);
      return;
    }
    const double x = static_cast<double>(Below(3)) - 1.0;
    const double y = static_cast<double>(Below(3)) - 1.0;
    machine.game_port.SetStick(x, y);
  }

  void StartCommand(pp::platform::Machine& machine) {
    totals_.longest_command_polls = std::max(totals_.longest_command_polls, command_polls_);
    totals_.longest_command_keys = std::max(totals_.longest_command_keys, command_keys_);
    command_polls_ = 0;
    command_keys_ = 0;
    Check(machine);
    ++totals_.commands;
    if (program_->replay.ReplayRunning != 0) ++totals_.replayed_commands;
    if (totals_.commands >= target_) {
      finished_ = true;
      pp::platform::Terminate(kSoakStop);
    }
  }

  void Check(pp::platform::Machine& machine) {
    const pp::Program& p = *program_;
    const auto at = [&] { return " at command " + std::to_string(totals_.commands + 1); };
    const pp::CellPosition pointer = p.input.PointerCursor;
    if (pointer.row < 1 || pointer.row > kPointerRows || pointer.column < 1 ||
        pointer.column > kPointerColumns) {
      Fail("pointer at row " + std::to_string(pointer.row) + ", column " +
           std::to_string(pointer.column) + at());
    }
    const std::uint16_t step = p.story.CurrentStep;
    if (step != 0 && step != pp::kStepEnd && p.story.CurrentState >= pp::kStateCount) {
      Fail("CurrentState " + std::to_string(p.story.CurrentState) + " at step " +
           std::to_string(step) + at());
    }
    if (p.story.EpisodeNumber > pp::kLastEpisode || p.story.CurrentPerson > pp::kPersonCount) {
      Fail("episode " + std::to_string(p.story.EpisodeNumber) + ", person " +
           std::to_string(p.story.CurrentPerson) + at());
    }
    const pp::ReplayState& r = p.replay;
    // The read index only means something while a replay runs; Again leaves it behind.
    if (r.ReplayWriteIndex % 2 != 0 || r.ReplayWriteIndex > kReplayLogWords ||
        (r.ReplayRunning != 0 && r.ReplayReadIndex >= r.ReplayWriteIndex)) {
      Fail("replay log indices " + std::to_string(r.ReplayReadIndex) + " and " +
           std::to_string(r.ReplayWriteIndex) + at());
    }
    if (machine.video == nullptr || machine.video->scan_mode() != adapter_.graphics) {
      Fail(std::string("the screen is not in the adapter's graphics mode") + at());
    }
    if (totals_.commands % kScanOutEvery == 0) {
      pp::host::ScanOut(*machine.video, frame_);
      if (frame_.width != adapter_.width || frame_.height != adapter_.height ||
          frame_.rgb.size() != static_cast<std::size_t>(frame_.width) * frame_.height) {
        Fail("a frame of " + std::to_string(frame_.width) + " x " + std::to_string(frame_.height) +
             at());
      }
    }
    totals_.highest_episode = std::max(totals_.highest_episode, p.story.EpisodeNumber);
  }

  [[noreturn]] void Fail(const std::string& message) {
    failure_ = message;
    pp::platform::Terminate(kSoakStop);
  }

  std::mt19937_64 rng_;
  std::uint64_t target_;
  const Adapter& adapter_;
  pp::Program* program_ = nullptr;
  std::uint64_t flushes_seen_ = 0;
  std::uint64_t command_polls_ = 0;
  std::uint64_t command_keys_ = 0;
  std::uint64_t gap_ = 0;
  std::uint64_t hold_ = 0;
  bool finished_ = false;
  std::string failure_;
  Totals totals_;
  pp::host::Frame frame_;
};

struct Options {
  std::uint64_t seed = 1;
  std::uint64_t commands = 1000;
  std::string adapter = "E";
  std::string data_dir;
  std::string save_dir;
};

// The bytes of a data file, from the data folder or the built-in story.
std::optional<std::vector<std::uint8_t>> DataFile(const Options& options,
                                                  const pp::platform::MachineConfig& config,
                                                  const std::string& name) {
  if (config.data_files != nullptr) {
    const auto found = config.data_files->find(name);
    if (found == config.data_files->end()) return std::nullopt;
    return found->second;
  }
  auto bytes = pp::kit::ReadFileBytes(std::filesystem::path(options.data_dir) / name);
  if (!bytes.ok()) return std::nullopt;
  return std::move(bytes).value();
}

// Slots 1 to 6 start as the openings of episodes 1 to 6, so that loads take the soak beyond the
// first episode; a slot that holds a game already is left alone.
void SeedSavedGames(const Options& options, const pp::platform::MachineConfig& config) {
  for (int episode = 1; episode <= pp::kLastEpisode; ++episode) {
    const std::filesystem::path slot = config.save_dir / ("skar" + std::to_string(episode));
    if (std::filesystem::exists(slot)) continue;
    const auto file = DataFile(options, config, "str" + std::to_string(episode) + ".dat");
    if (!file) continue;
    const auto world = pp::kit::ReadWorldFile(*file);
    if (!world.ok()) continue;
    pp::kit::SavedGame game;
    game.EpisodeNumber = static_cast<std::uint16_t>(episode);
    game.PersonTable = world.value().persons;
    (void)pp::kit::WriteFileBytes(slot, pp::kit::WriteSavedGame(game));
  }
}

int Soak(const Options& options) {
  const Adapter* adapter = FindAdapter(options.adapter.at(0));
  if (adapter == nullptr) {
    std::cerr << "pp-soak: --adapter takes " << JoinAdapterLetters(", ", " or ") << "\n";
    return 2;
  }
  // A save folder of its own unless given, so that a run starts with no saved games.
  std::filesystem::path save_dir = options.save_dir;
  const bool own_save_dir = save_dir.empty();
  if (own_save_dir) {
    save_dir = std::filesystem::temp_directory_path() /
               ("pp-soak-" + std::to_string(::getpid()) + "-" + std::to_string(options.seed));
    std::filesystem::remove_all(save_dir);
  }
  std::filesystem::create_directories(save_dir);

  pp::platform::MachineConfig config = pp::platform::DefaultMachineConfig();
  config.adapter = adapter->kind;
  config.data_dir = options.data_dir;
  if (options.data_dir.empty()) config.data_files = pp::demo::DemoFiles();
  config.save_dir = save_dir;
  SeedSavedGames(options, config);

  SoakHost host(options.seed, options.commands, *adapter);
  const std::vector<std::string> args = {std::string(1, adapter->letter), "PP"};
  std::string failure;
  while (!host.finished() && failure.empty()) {
    pp::platform::Machine machine(config);
    pp::Program program(machine);
    host.Attach(program);
    machine.SetHost(&host);
    host.CountRun();
    const int status = pp::host::RunToExit([&]() -> int { pp::RunProgram(program, args); });
    machine.SetHost(nullptr);
    failure = host.failure();
    // The program ends itself only by the confirmed quit or at the story's end, both with 0.
    if (failure.empty() && !host.finished() && status != 0) {
      failure = "the program ended with status " + std::to_string(status);
    }
  }
  if (own_save_dir) std::filesystem::remove_all(save_dir);

  const Totals& t = host.totals();
  std::cout << "pp-soak: seed " << options.seed << ", adapter " << adapter->letter << ": "
            << t.commands << " commands in " << t.runs << " runs, " << t.keys << " keys, "
            << t.polls << " polls; " << t.replayed_commands
            << " commands replayed; highest episode " << t.highest_episode << "; longest command "
            << t.longest_command_polls << " polls, " << t.longest_command_keys << " keys\n";
  if (!failure.empty()) {
    std::cout << "pp-soak: FAILED: " << failure << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  CLI::App app{"pp-soak: the story under seeded random keys, checked after every command",
               "pp-soak"};
  app.add_option("--seed", options.seed, "the random keys' seed")->capture_default_str();
  app.add_option("--commands", options.commands, "how many commands to play")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app.add_option("--adapter", options.adapter,
                 "the display adapter: " + JoinAdapterLetters(", ", " or "))
      ->check(CLI::IsMember(AdapterLetters()))
      ->capture_default_str();
  app.add_option("--data", options.data_dir, "a story data folder (default: the demo story)")
      ->check(CLI::ExistingDirectory);
  app.add_option("--save-dir", options.save_dir,
                 "where saved games go (default: a fresh temporary folder, removed afterwards)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  return Soak(options);
}
