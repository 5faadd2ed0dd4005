#pragma once
// The checkpoint's copy of the play position; FlagTable's copy is StoryState::CheckpointFlags.
#include <array>
#include <cstddef>
#include <cstdint>

#include "format/world_records.h"

namespace pp {

struct CheckpointState {
  std::uint8_t PersonsMet = 0;
  std::uint8_t EpisodeNumber = 0;  // the low 8 bits only
  std::uint8_t CurrentPerson = 0;
  std::uint16_t StoryPicture = 0;
  std::uint16_t StoryText = 0;
  std::uint16_t StoryPictureX = 0;
  std::uint16_t StoryPictureY = 0;
  // In memory only: the state and step the moves recorded since start from, so that a replay
  // plays the same states. Again and a load rebuild them from the person's record.
  std::uint16_t CurrentState = 0;
  std::uint16_t CurrentStep = 0;
  // PersonTable as written to perstmp.dat, kept so that a checkpoint file that could not be
  // written or read back never loses the checkpoint.
  std::array<std::uint8_t, kPersonTableBytes> persons{};
  // 1 when perstmp.dat holds this checkpoint's PersonTable.
  std::uint8_t file_written = 0;
};

}  // namespace pp
