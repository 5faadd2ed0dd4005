#pragma once
// Move recording and replay state.
#include <cstdint>
#include <span>

namespace pp {

struct ReplayState {
  std::span<std::uint8_t> ReplayLog;  // heap block of 4000 bytes: 2000 little-endian words
  std::uint16_t ReplayWriteIndex = 0;
  std::uint16_t ReplayReadIndex = 0;
  std::uint8_t ReplayRunning = 0;
  // 1 when the last confirm was appended to ReplayLog, so the main loop's take-back removes only
  // what was recorded.
  std::uint8_t ChoiceRecorded = 0;
  // 1 while the moves are replayed on rebuilt data (frame/restart.h): each goes at once, without
  // the pointer's blinks, and one whose cell hits no live zone ends the replay.
  std::uint8_t ReplayOnNewData = 0;
  // The length of one ReplayDelay in console polls, 10 to 20000; kept for the whole run.
  std::int16_t ReplayDelayCount = 2000;
};

}  // namespace pp
