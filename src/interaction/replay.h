#pragma once
// Move recording and replay: every confirmed cell is appended to ReplayLog; during a replay each
// wait for a choice blinks the pointer and takes the next recorded cell instead.
#include <cstdint>

#include "program/program.h"

namespace pp {

// ReplayLog holds at most this many words, two per choice (row, then column).
inline constexpr std::uint16_t kReplayLogLimit = 1998;
inline constexpr std::int16_t kReplayDelayFastest = 10;
inline constexpr std::int16_t kReplayDelaySlowest = 20000;
// The change of ReplayDelayCount per press of Left (slower) or Right (faster).
inline constexpr std::int16_t kReplayDelayStep = 100;

// The last step of every KeyCommands call. Replaying: blinks the pointer three times at the top
// left cell, then puts the next recorded cell into PointerCursor, ending the replay after the
// last. Recording: appends PointerCursor to ReplayLog while there is room. Sets ChoiceRecorded.
void RecordingAndReplayStep(Program& p);
// One wait of the blink, ReplayDelayCount console polls long; Esc ends it early, the extended
// Left and Right keys make the replay slower or faster. Every byte read here is used up.
void ReplayDelay(Program& p);
// Ends a replay that has nothing left to supply, as when a new checkpoint emptied the log under
// it (a replay started inside a choice dialogue can reach an episode's end); the pointer comes
// back where it is.
void StopSpentReplay(Program& p);

}  // namespace pp
