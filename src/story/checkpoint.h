#pragma once
// The checkpoint of the play position, taken at every episode start and after every load, and
// the saved games in ten slots.
#include <cstdint>

#include "program/program.h"

namespace pp {

// How a save or a load at the slot prompt ended.
enum class SlotOutcome : std::uint8_t {
  kDone,       // the file was written or read
  kAbandoned,  // Esc at the slot prompt: no file touched
  kFailed,     // the disk-error prompt was shown; the old file and the play position stand
};

// Takes the play position as the checkpoint, writes perstmp.dat and empties ReplayLog.
void WriteCheckpoint(Program& p);
// Puts the checkpoint's play position back; nothing else (no screen, no episode data).
void RestoreCheckpoint(Program& p);
// Asks for a slot digit and writes the saved game skar<digit>.
SlotOutcome SaveGame(Program& p);
// Asks for a slot digit and reads the saved game skar<digit> into the play position. A file
// that is not 348 bytes of sensible values is turned away.
SlotOutcome LoadGame(Program& p);

}  // namespace pp
