#pragma once
// The fields of AnimationTable's records that showing an animation reads, byte by byte from the
// table, never past the end of a record or of the table.
#include <cstddef>
#include <cstdint>
#include <span>

#include "format/world_records.h"
#include "program/program.h"

namespace pp {

struct AnimationFrame {
  std::uint8_t picture = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
};

// `frameCount` of animation n (50..61), at most 5: a record has room for five frames only.
int AnimationFrameCount(const Program& p, int n);
// Frame i (0..4) of animation n: `framePictures`[i], `frameX`[i], `frameY`[i].
AnimationFrame AnimationFrameAt(const Program& p, int n, int i);

}  // namespace pp
