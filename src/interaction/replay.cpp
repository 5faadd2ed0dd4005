#include "interaction/replay.h"

#include <algorithm>

#include "interaction/input.h"
#include "interaction/pointer.h"
#include "interaction/zone_hit_test.h"

namespace pp {
namespace {

constexpr int kBlinks = 3;
constexpr std::uint8_t kEscKey = 27;
constexpr std::uint8_t kLeftScan = 75;
constexpr std::uint8_t kRightScan = 77;
// The block's 4000 bytes; its last two words are never used.
constexpr std::size_t kReplayLogWords = 2000;

// The words that fit the log's block, so that no index can reach outside it.
std::uint16_t LogWords(const ReplayState& replay) {
  return static_cast<std::uint16_t>(std::min(replay.ReplayLog.size() / 2, kReplayLogWords));
}

// Words lie low byte first: bytes 5 and 1 give 261. An index beyond the log reads as 0.
std::uint16_t LogWord(const ReplayState& replay, std::uint16_t index) {
  if (index >= LogWords(replay)) return 0;
  const std::uint8_t low = replay.ReplayLog[2 * index];
  const std::uint8_t high = replay.ReplayLog[2 * index + 1];
  return static_cast<std::uint16_t>(low | high << 8);
}

void SetLogWord(ReplayState& replay, std::uint16_t index, std::uint16_t value) {
  if (index >= LogWords(replay)) return;
  replay.ReplayLog[2 * index] = static_cast<std::uint8_t>(value & 0xFF);
  replay.ReplayLog[2 * index + 1] = static_cast<std::uint8_t>(value >> 8);
}

// The next move on rebuilt data: taken at once, or, when its cell hits no live zone now, the end
// of the replay with that move and those after it dropped. The cell is put in PointerCursor
// either way; a dropped one hits nothing, so no command is acted on.
void ReplayOnNewData(Program& p) {
  ReplayState& replay = p.replay;
  const CellPosition cell{LogWord(replay, replay.ReplayReadIndex),
                          LogWord(replay, static_cast<std::uint16_t>(replay.ReplayReadIndex + 1))};
  p.input.PointerCursor = cell;
  if (LiveZoneAt(p, cell) == 0) {
    replay.ReplayWriteIndex = replay.ReplayReadIndex;
  } else {
    replay.ReplayReadIndex = static_cast<std::uint16_t>(replay.ReplayReadIndex + 2);
  }
  if (replay.ReplayReadIndex >= replay.ReplayWriteIndex) {
    replay.ReplayRunning = 0;
    replay.ReplayOnNewData = 0;
    ShowPointer(p);
  }
}

void ReplayNextChoice(Program& p) {
  ReplayState& replay = p.replay;
  if (replay.ReplayOnNewData != 0) {
    ReplayOnNewData(p);
    return;
  }
  ResetPointer(p);
  for (int blink = 0; blink < kBlinks; ++blink) {
    HidePointer(p);
    ReplayDelay(p);
    ShowPointer(p);
    ReplayDelay(p);
  }
  HidePointer(p);
  p.input.PointerCursor.row = LogWord(replay, replay.ReplayReadIndex);
  p.input.PointerCursor.column =
      LogWord(replay, static_cast<std::uint16_t>(replay.ReplayReadIndex + 1));
  replay.ReplayReadIndex = static_cast<std::uint16_t>(replay.ReplayReadIndex + 2);
  if (replay.ReplayReadIndex >= replay.ReplayWriteIndex) {
    replay.ReplayRunning = 0;
    ShowPointer(p);
  }
}

}  // namespace

void RecordingAndReplayStep(Program& p) {
  ReplayState& replay = p.replay;
  replay.ChoiceRecorded = 0;
  if (replay.ReplayRunning != 0) {
    ReplayNextChoice(p);
    return;
  }
  // Rounded down to an even count so that a pair is never split: 1999 words allow 1998. Once the
  // log is full, play goes on with ChoiceRecorded left at 0.
  const std::uint16_t limit = std::min<std::uint16_t>(kReplayLogLimit, LogWords(replay) & ~1u);
  if (replay.ReplayWriteIndex >= limit) return;
  SetLogWord(replay, replay.ReplayWriteIndex, p.input.PointerCursor.row);
  SetLogWord(replay, static_cast<std::uint16_t>(replay.ReplayWriteIndex + 1),
             p.input.PointerCursor.column);
  replay.ReplayWriteIndex = static_cast<std::uint16_t>(replay.ReplayWriteIndex + 2);
  replay.ChoiceRecorded = 1;
}

// Esc cuts short only this wait, one of six per choice, not the replay.
void ReplayDelay(Program& p) {
  ReplayState& replay = p.replay;
  int count = 0;
  // 1: no byte seen yet, so a first 75 or 77 is not taken for an extended key.
  std::uint8_t previous = 1;
  bool esc = false;
  do {
    std::uint32_t made = 0;
    // At least one poll is made, even for a count of 0.
    const std::uint8_t b = PollKeys(
        p, static_cast<std::uint32_t>(std::max(1, replay.ReplayDelayCount - count)), &made);
    count += static_cast<int>(made);
    // This jumps to the loop's test, and previous stays as it was, so an extended key's two bytes
    // may arrive in different polls.
    if (b == kNoKey) continue;
    if (b == kEscKey) {
      esc = true;
    } else if (b == kLeftScan && previous == 0) {
      replay.ReplayDelayCount = static_cast<std::int16_t>(
          std::min<int>(replay.ReplayDelayCount + kReplayDelayStep, kReplayDelaySlowest));
    } else if (b == kRightScan && previous == 0) {
      replay.ReplayDelayCount = static_cast<std::int16_t>(
          std::max<int>(replay.ReplayDelayCount - kReplayDelayStep, kReplayDelayFastest));
    }
    previous = b;
  } while (!esc && count < replay.ReplayDelayCount);
}

void StopSpentReplay(Program& p) {
  ReplayState& replay = p.replay;
  if (replay.ReplayRunning == 0 || replay.ReplayReadIndex < replay.ReplayWriteIndex) return;
  replay.ReplayRunning = 0;
  replay.ReplayOnNewData = 0;
  ShowPointer(p);
}

}  // namespace pp
