/*
 * Reads animation records out of a flat byte table. Every field goes through RecordByte, which
 * gives 0 for a number or offset out of range, so an unknown animation has no frames.
 */
#include "pictures/animation_record.h"

#include <algorithm>

namespace pp {
namespace {

std::uint8_t RecordByte(const Program& p, int n, std::size_t field) {
  const std::span<const std::uint8_t> table = p.world.AnimationTable;
  if (n < kFirstAnimation || n > kLastAnimation) return 0;
  const std::size_t at =
      static_cast<std::size_t>(n - kFirstAnimation) * kAnimationRecordBytes + field;
  return at < table.size() ? table[at] : 0;
}

std::int16_t RecordWord(const Program& p, int n, std::size_t field) {
  // Low byte first: 0x2C, 0x01 give 300, and 0xFF, 0xFF give -1.
  return static_cast<std::int16_t>(RecordByte(p, n, field) | RecordByte(p, n, field + 1) << 8);
}

}  // namespace

int AnimationFrameCount(const Program& p, int n) {
  return std::min<int>(RecordByte(p, n, kAnimationFrameCount), kMaxAnimationFrames);
}

AnimationFrame AnimationFrameAt(const Program& p, int n, int i) {
  // Checks the record's room, not its frame count; the caller keeps to AnimationFrameCount.
  if (i < 0 || i >= kMaxAnimationFrames) return {};
  const std::size_t word = 2 * static_cast<std::size_t>(i);
  return {RecordByte(p, n, kAnimationFramePictures + static_cast<std::size_t>(i)),
          RecordWord(p, n, kAnimationFrameX + word), RecordWord(p, n, kAnimationFrameY + word)};
}

}  // namespace pp
