#pragma once
// A program on a fresh EGA machine with every buffer and table the story engine touches
// allocated as start-up allocates them, a story folder written with the kit, a key script fed to
// the console one key per poll, and a log of the text window: each ClearTextWindow and the
// characters of each text drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "display/driver.h"
#include "display/font.h"
#include "frame/startup.h"
#include "interaction/pointer.h"
#include "interaction/text.h"
#include "kit/story_folder.h"
#include "kit/text_file.h"
#include "kit/world_file.h"
#include "platform/machine.h"
#include "program/program.h"
#include "support/scripted_keys.h"
#include "support/temp_folders.h"

namespace pp::testing::story {

using Bytes = std::vector<std::uint8_t>;

// The text window as the test saw it. The driver's operations are plain functions, so the log of
// the test that runs now is reached through this pointer.
inline std::vector<std::string>* text_window_log = nullptr;

// The EGA driver, with ClearTextWindow logged as "clear" and the characters of each run of
// DrawChar calls logged as one entry.
inline DisplayDriver LoggingEgaDriver() {
  DisplayDriver d = DriverTemplate('E');
  d.ClearTextWindow = [](Program& p) {
    text_window_log->push_back("clear");
    DriverTemplate('E').ClearTextWindow(p);
  };
  d.DrawChar = [](Program& p, std::uint16_t glyph) {
    if (text_window_log->empty() || text_window_log->back() == "clear") {
      text_window_log->emplace_back();
    }
    text_window_log->back() += static_cast<char>(glyph + kFirstGlyphCode);
    DriverTemplate('E').DrawChar(p, glyph);
  };
  return d;
}

// Episode text byte t (text t + 11) shows "[t]" at the top of the text window.
inline std::vector<kit::Text> NumberedTexts(int count) {
  std::vector<kit::Text> texts;
  for (int t = 1; t <= count; ++t) {
    const auto position = kit::PositionMarkup(19, 11);
    kit::Text text(position.begin(), position.end());
    const std::string words = "[" + std::to_string(t) + "]";
    text.insert(text.end(), words.begin(), words.end());
    texts.push_back(text);
  }
  return texts;
}

using testing::Key;
using testing::kScriptUsedUp;
using testing::ScriptedKeys;
inline constexpr Key kEnter{13, false};
inline constexpr Key kRight{77, true};
inline constexpr Key kLeft{75, true};
inline constexpr Key kEsc{27, false};

class StoryTest : public ::testing::Test {
 protected:
  StoryTest() : machine_(folders_.Config(false)), p_(machine_) {
    text_window_log = &log_;
    machine_.SetHost(&script_);
    p_.display.Driver = LoggingEgaDriver();
    AllocateSegments(p_);
    AllocateHeapBlocks(p_);
    // The story's own buffers are separate blocks of their exact sizes, so that the sanitizer
    // sees any step outside one.
    p_.world.WorldBuffer = Own(2000);
    p_.world.FlagTable = Own(256);
    p_.world.PersonTable = Own(80);
    p_.world.AnimationTable = Own(336);
    p_.world.ZoneTable = Own(168);
    p_.world.StateTable = Own(11880);
    p_.display.Driver.SetGraphicsMode(p_);
    p_.text.StartupPhase = 0;
    ResetPointer(p_);
  }
  ~StoryTest() override {
    machine_.SetHost(nullptr);
    text_window_log = nullptr;
  }

  // Writes the story's files into the data folder and loads the common texts.
  void WriteStory(const kit::StoryFolder& story) {
    const kit::Status written = kit::WriteStoryFolder(story, folders_.data());
    ASSERT_TRUE(written.ok()) << written.error();
    LoadCommonTexts(p_);
  }
  void WriteDataFile(const std::string& name, const Bytes& bytes) {
    ASSERT_TRUE(folders_.Write(name, bytes)) << name;
  }
  void RemoveDataFile(const std::string& name) { std::filesystem::remove(folders_.data() / name); }
  // Puts the world's tables into memory as a load would.
  void UseWorld(const kit::World& world) {
    const Bytes bytes = kit::WorldTableBytes(world);
    std::size_t at = 0;
    for (std::span<std::uint8_t> table :
         {p_.world.PersonTable, p_.world.AnimationTable, p_.world.ZoneTable, p_.world.StateTable}) {
      std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), table.size(), table.begin());
      at += table.size();
    }
  }
  kit::PersonRecord Person(int n) const {
    const std::size_t at = static_cast<std::size_t>(n - 1) * 4;
    return {p_.world.PersonTable[at], p_.world.PersonTable[at + 1], p_.world.PersonTable[at + 2],
            p_.world.PersonTable[at + 3]};
  }
  void Type(std::initializer_list<Key> keys) {
    script_.keys.insert(script_.keys.end(), keys.begin(), keys.end());
  }

  std::span<std::uint8_t> Own(std::size_t bytes) { return owned_.emplace_back(bytes, 0); }

  std::deque<Bytes> owned_;
  testing::TempFolders folders_{"pp-story"};
  platform::Machine machine_;
  Program p_;
  ScriptedKeys script_;
  std::vector<std::string> log_;
};

}  // namespace pp::testing::story
