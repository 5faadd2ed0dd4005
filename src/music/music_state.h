/*
 * Holds the music switch: MusicTick plays only while it is 1.
 */
#pragma once
#include <cstdint>

namespace pp {

struct MusicState {
  std::uint16_t MusicEnabled = 0;
};

}  // namespace pp
