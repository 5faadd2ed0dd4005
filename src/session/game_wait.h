#pragma once
// What the game waits for now, and what a player may do there: the one answer every front end
// reads, so the window's menu and prompt buttons and the page's buttons offer the same things.
#include <cstdint>
#include <string_view>

#include "program/program.h"

namespace pp::session {

enum class Wait : std::uint8_t {
  kBusy,        // drawing, playing, replaying: nothing is asked of the player
  kCommand,     // a move or a command, a load among them
  kChoice,      // a dialogue's choice: a move or a command, but no load
  kSaveSlot,    // the slot digit of a save, or Esc
  kLoadSlot,    // the slot digit of a load, or Esc
  kQuitAnswer,  // Y to quit, any other key to stay
  kKey,         // any key ("press a key": a text, the disk-error prompt)
  kStoryEnd,    // the story's last picture, which Esc ends
};

enum class Action : std::uint8_t {
  kSave,
  kLoad,
  kQuit,
  kAgain,
  kReplay,
  kMusic,
  kSlotDigit,
  kCancel,  // Esc at a slot prompt
  kYes,     // at the quit prompt
  kNo,
  kAnyKey,
  // At the story's end: the story again from its start, as a new start of the program. The
  // session ends the story as a quit does (Esc); the front end starts it again.
  kPlayAgain,
};

Wait WaitOf(const Program& program);
bool Allows(Wait wait, Action action);
// While a replay runs, Left and Right slow it and speed it up.
bool ReplayRuns(const Program& program);
std::string_view WaitName(Wait wait);

}  // namespace pp::session
