/*
 * Gives the fuzz targets a disk to read from and a program ready to run. A target writes its input
 * into the temporary data folder, and the Rig constructor then takes a machine configuration
 * pointing there, attaches the key feeder, selects the display driver and fills the program's
 * tables with zeroed blocks. During a run the feeder answers console polls and ends the program
 * when its keys run out. The folders last for the whole process, while a Rig and its blocks are
 * built anew.
 */
#include "fuzz/rig.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include <unistd.h>

#include "display/driver.h"
#include "interaction/disk_error.h"

namespace pp::fuzz {

Folders::Folders() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pp-fuzz-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so root_ can be taken from the pattern
  // only afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  root_ = pattern;
  std::filesystem::create_directories(root_ / "data");
  std::filesystem::create_directories(root_ / "save");
}

Folders::~Folders() {
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void Folders::WriteData(std::string_view name, std::span<const std::uint8_t> bytes) const {
  const std::filesystem::path path = root_ / "data" / std::string(name);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    std::perror(path.c_str());
    std::abort();
  }
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

void Folders::ClearSaves() const {
  for (const auto& entry : std::filesystem::directory_iterator(root_ / "save")) {
    std::filesystem::remove_all(entry.path());
  }
}

platform::MachineConfig Folders::Config(platform::AdapterKind adapter) const {
  platform::MachineConfig config = platform::DefaultMachineConfig();
  config.adapter = adapter;
  config.data_dir = root_ / "data";
  config.save_dir = root_ / "save";
  // The stick's timing loops cost many port reads a poll; the fuzzers feed keys only.
  config.game_port_installed = false;
  return config;
}

const Folders& ProcessFolders() {
  static const Folders folders;
  return folders;
}

void KeyFeeder::OnConsolePoll(platform::Machine& machine) {
  if (!machine.console.Empty()) return;
  if (next_ >= keys_.size()) platform::Terminate(kKeysUsedUp);
  const std::uint8_t key = keys_[next_++];
  // For example, D0h is pushed as extended scan code 50h, while 13 goes in unchanged.
  if (key >= 0x80) {
    machine.console.PushExtended(static_cast<std::uint8_t>(key - 0x80));
  } else {
    machine.console.PushByte(key);
  }
}

Rig::Rig(const Folders& folders, Adapter adapter, std::span<const std::uint8_t> keys)
    : machine(folders.Config(adapter.kind)), program(machine), feeder(keys) {
  machine.SetHost(&feeder);
  Program& p = program;
  // A failed open prompts and waits for keys, as in RunProgram.
  p.disk.Prompt = RetryPrompt;
  SelectDisplayDriver(p, adapter.letter);
  // An unchanged default template means no driver was found, except for the default adapter
  // itself, whose driver is that template.
  has_driver_ = adapter.letter == DefaultAdapter().letter ||
                !(p.display.Driver == DriverTemplate(DefaultAdapter().letter));

  // These two sizes count 16-byte units.
  p.display.BackBuffer = Block(std::size_t{p.display.BackBufferSize} * 16);
  p.pictures.LineBuffer = Block(std::size_t{p.display.LineBufferSize} * 16);
  p.text.TextStore = Block(8000);
  p.world.WorldBuffer = Block(2000);
  p.pictures.ImageBank = Block(33000);
  p.world.FlagTable = Block(256);
  p.story.CheckpointFlags = Block(256);
  p.replay.ReplayLog = Block(4000);
  p.world.PersonTable = Block(80);
  p.world.AnimationTable = Block(336);
  p.world.ZoneTable = Block(168);
  p.world.StateTable = Block(11880);
  p.music.TuneBlock = Block(56 * 16);

  // Sixteen different pairs in each table, so that a wrong colour index draws something else.
  for (std::size_t i = 0; i < p.display.ColourFile.size(); ++i) {
    // As 7 is odd, sixteen successive entries take all sixteen values: 3, 10, 1, 8 and so on.
    // Tandy keeps 3 as 03h, the others store 30h.
    const auto colour = static_cast<std::uint8_t>((i * 7 + 3) & 15);
    p.display.ColourFile[i] =
        adapter.kind == AdapterKind::kTandy ? colour : static_cast<std::uint8_t>(colour << 4);
  }
}

Rig::~Rig() {
  // The feeder is declared after the machine and so destroyed before it; detaching avoids a
  // dangling host pointer.
  machine.SetHost(nullptr);
}

std::span<std::uint8_t> Rig::Block(std::size_t bytes) {
  // Growing the deque at its end leaves earlier blocks in place, so spans already handed out stay
  // valid.
  return blocks_.emplace_back(bytes, 0);
}

SplitInput SplitTrailer(std::span<const std::uint8_t> input, std::size_t trailer_bytes) {
  SplitInput split;
  trailer_bytes = std::min(trailer_bytes, split.trailer.size());
  // With a 4-byte trailer, a 2-byte input gives an empty file and its bytes followed by zeros.
  const std::size_t taken = std::min(trailer_bytes, input.size());
  split.file = input.first(input.size() - taken);
  std::copy(input.end() - static_cast<std::ptrdiff_t>(taken), input.end(), split.trailer.begin());
  return split;
}

}  // namespace pp::fuzz
