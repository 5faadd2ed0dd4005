#include "pictures/animation_record.h"

#include <algorithm>

namespace pp {
namespace {

constexpr std::size_t kFrameCount = 0;
constexpr std::size_t kFramePictures = 2;
constexpr std::size_t kFrameX = 8;
constexpr std::size_t kFrameY = 18;

std::uint8_t RecordByte(const Program& p, int n, std::size_t field) {
  const std::span<const std::uint8_t> table = p.world.AnimationTable;
  if (n < kFirstAnimation || n > kLastAnimation) return 0;
  const std::size_t at =
      static_cast<std::size_t>(n - kFirstAnimation) * kAnimationRecordSize + field;
  return at < table.size() ? table[at] : 0;
}

std::int16_t RecordWord(const Program& p, int n, std::size_t field) {
  return static_cast<std::int16_t>(RecordByte(p, n, field) | RecordByte(p, n, field + 1) << 8);
}

}  // namespace

int AnimationFrameCount(const Program& p, int n) {
  return std::min<int>(RecordByte(p, n, kFrameCount), kMaxAnimationFrames);
}

AnimationFrame AnimationFrameAt(const Program& p, int n, int i) {
  if (i < 0 || i >= kMaxAnimationFrames) return {};
  const std::size_t word = 2 * static_cast<std::size_t>(i);
  return {RecordByte(p, n, kFramePictures + static_cast<std::size_t>(i)),
          RecordWord(p, n, kFrameX + word), RecordWord(p, n, kFrameY + word)};
}

}  // namespace pp
