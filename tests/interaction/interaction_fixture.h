#pragma once
// A program on a fresh machine with a TextStore of exactly its size (so the sanitizer sees any
// read or write past it), folders for the story data, and a display-driver double that records
// each call with the text cursor, colour and pointer cell it found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "frame/program.h"
#include "platform/machine.h"

namespace pp::text_input_testing {

using Bytes = std::vector<std::uint8_t>;

struct DriverCall {
  char op;  // 'C' DrawChar, 'W' ClearTextWindow, 'S' SavePointerBackground, 'D' DrawPointer,
            // 'E' ErasePointer
  std::uint16_t glyph = 0;
  CellPosition cursor;  // TextCursor for DrawChar, PointerCursor for the pointer operations
  std::uint8_t colour = 0;
};

// The calls of the test that runs now; the driver's operations are plain functions.
inline std::vector<DriverCall>* recorded_calls = nullptr;

inline void Note(char op, CellPosition cursor, std::uint16_t glyph = 0, std::uint8_t colour = 0) {
  DriverCall call;
  call.op = op;
  call.glyph = glyph;
  call.cursor = cursor;
  call.colour = colour;
  recorded_calls->push_back(call);
}

inline DisplayDriver RecordingDriver() {
  DisplayDriver d;
  d.DrawChar = [](Program& p, std::uint16_t glyph) {
    Note('C', p.text.TextCursor, glyph, p.text.TextColour);
    // The driver's advance: past column 39 to column 0 of the next row, never below row 24.
    CellPosition& cursor = p.text.TextCursor;
    if (++cursor.column == 40) {
      cursor.column = 0;
      if (cursor.row < 24) ++cursor.row;
    }
  };
  d.ClearTextWindow = [](Program& p) { Note('W', p.text.TextCursor); };
  d.SavePointerBackground = [](Program& p) { Note('S', p.input.PointerCursor); };
  d.DrawPointer = [](Program& p) { Note('D', p.input.PointerCursor); };
  d.ErasePointer = [](Program& p) { Note('E', p.input.PointerCursor); };
  return d;
}

// Folders for the story data and the saves, removed afterwards.
struct StoryFolders {
  StoryFolders() {
    static int serial = 0;
    root = std::filesystem::temp_directory_path() /
           ("pp-interaction-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::create_directories(root / "data");
    std::filesystem::create_directories(root / "save");
  }
  ~StoryFolders() { std::filesystem::remove_all(root); }
  void Write(const std::string& name, const Bytes& bytes) const {
    std::ofstream(root / "data" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  platform::MachineConfig Config(bool game_port) const {
    platform::MachineConfig config = platform::DefaultMachineConfig();
    config.data_dir = root / "data";
    config.save_dir = root / "save";
    config.game_port_installed = game_port;
    return config;
  }
  std::filesystem::path root;
};

// Feeds the console one scripted key at each poll that finds it empty, as a player would type,
// and runs an optional action at the first poll.
class ScriptedKeys : public platform::HostHooks {
 public:
  void OnConsolePoll(platform::Machine& machine) override {
    ++polls;
    if (polls == 1 && at_first_poll) at_first_poll();
    if (!machine.console.Empty() || keys.empty()) return;
    for (std::uint8_t byte : keys.front()) machine.console.PushByte(byte);
    keys.pop_front();
    ++keys_given;
  }
  // Each entry is one key event: one byte, or 0 and a scan code.
  std::deque<Bytes> keys;
  std::function<void()> at_first_poll;
  int polls = 0;
  int keys_given = 0;
};

class InteractionTest : public ::testing::Test {
 protected:
  static constexpr std::uint8_t kUntouched = 0xEE;

  explicit InteractionTest(bool game_port = false)
      : machine_(folders_.Config(game_port)), p_(machine_) {
    recorded_calls = &calls_;
    p_.display.Driver = RecordingDriver();
    store_.assign(8000, kUntouched);
    p_.text.TextStore = store_;
    machine_.SetHost(&host_);
  }
  ~InteractionTest() override {
    machine_.SetHost(nullptr);
    recorded_calls = nullptr;
  }

  // Puts `text` in TextStore at `offset`, marking it loaded up to its end.
  void PlaceText(std::uint16_t offset, const Bytes& text) {
    std::copy(text.begin(), text.end(), store_.begin() + offset);
    p_.text.LoadedTextEnd = static_cast<std::uint16_t>(offset + text.size());
  }

  // The characters drawn, as text.
  std::string Drawn() const {
    std::string s;
    for (const DriverCall& call : calls_) {
      if (call.op == 'C') s += static_cast<char>(call.glyph + 32);
    }
    return s;
  }
  std::string Ops() const {
    std::string s;
    for (const DriverCall& call : calls_) s += call.op;
    return s;
  }

  StoryFolders folders_;
  platform::Machine machine_;
  Program p_;
  ScriptedKeys host_;
  std::vector<DriverCall> calls_;
  Bytes store_;
};

}  // namespace pp::text_input_testing
