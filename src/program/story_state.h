#pragma once
// State machine, episode change, checkpoint and saved games.
#include <cstdint>
#include <span>

#include "program/checkpoint_state.h"

namespace pp {

struct StoryState {
  std::uint16_t EpisodeNumber = 0;
  std::uint8_t CurrentPerson = 0;
  // Index of the StateRecord the next talk plays; `firstState` + `step` - 1 in 16 bits, so it can
  // lie outside the table.
  std::uint16_t CurrentState = 0;
  std::uint16_t CurrentStep = 0;
  std::uint8_t PersonsMet = 0;
  std::uint16_t StoryText = 0;
  std::span<std::uint8_t> CheckpointFlags;  // 256 bytes: the checkpoint's copy of FlagTable
  CheckpointState Checkpoint;
};

}  // namespace pp
