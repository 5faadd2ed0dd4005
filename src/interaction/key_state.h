#pragma once
// Key-command state.
#include <cstdint>

namespace pp {

struct KeyState {
  // The key byte handled last; 0 marks the next byte as an extended key's scan code.
  std::uint8_t PreviousKey = 1;
};

}  // namespace pp
