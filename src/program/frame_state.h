#pragma once
// Entry, start-up and main-loop state.
#include <cstdint>

#include "format/adapters.h"

namespace pp {

struct FrameState {
  char AdapterLetter = DefaultAdapter().letter;
  std::uint8_t EpisodeChangedFlag = 0;
  std::uint16_t RefusedAllocationError = 0;  // the DOS error behind a FatalMemoryError
};

}  // namespace pp
