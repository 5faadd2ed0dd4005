#include "desktop/crt_mask.h"

#include <array>

namespace pp::app {
namespace {

// How much of each channel a phosphor column lets through: its own in full, the others dimmed.
constexpr int kOther = 190;
// The gap between two of the frame's lines, of the line's height in eighths, and its brightness.
constexpr int kGapEighths = 3;
constexpr int kGap = 150;

std::uint32_t Pixel(int r, int g, int b) {
  return 0xFF000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(b);
}

}  // namespace

std::vector<std::uint32_t> CrtMask(int width, int height, int source_lines) {
  if (width <= 0 || height <= 0) return {};
  std::vector<std::uint32_t> mask(static_cast<std::size_t>(width) *
                                  static_cast<std::size_t>(height));
  const bool lines = source_lines > 0 && height >= 2 * source_lines;
  for (int y = 0; y < height; ++y) {
    // Where this row lies within its frame line, in eighths from the line's top.
    const long long eighth = lines ? static_cast<long long>(y) * source_lines * 8 / height % 8 : 0;
    const int row = eighth >= 8 - kGapEighths ? kGap : 255;
    const std::array<std::uint32_t, 3> columns = {
        Pixel(row, row * kOther / 255, row * kOther / 255),
        Pixel(row * kOther / 255, row, row * kOther / 255),
        Pixel(row * kOther / 255, row * kOther / 255, row)};
    std::uint32_t* out =
        mask.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) out[x] = columns[static_cast<std::size_t>(x % 3)];
  }
  return mask;
}

}  // namespace pp::app
