#pragma once
// A program on a fresh machine with a TextStore of exactly its size (so the sanitizer sees any
// read or write past it), folders for the story data, a key script, and a display-driver double
// that records each call with the text cursor, colour and pointer cell it found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "program/program.h"
#include "support/scripted_keys.h"
#include "support/temp_folders.h"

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

// Keys typed one event a poll until the script is used up; after that the program finds none.
struct ScriptedKeys : testing::ScriptedKeys {
  ScriptedKeys() { end_when_used_up = false; }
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

  testing::TempFolders folders_{"pp-interaction"};
  platform::Machine machine_;
  Program p_;
  ScriptedKeys host_;
  std::vector<DriverCall> calls_;
  Bytes store_;
};

}  // namespace pp::text_input_testing
