/*
 * Enlarges a picture by building the first output line of each source row pixel by pixel, then
 * copying that line for the rest of the block's height.
 */
#include "desktop/pixel_blow_up.h"

#include <algorithm>
#include <cstddef>

namespace pp::app {

void BlowUp(std::span<const std::uint32_t> source, int width, int height, int scale_x, int scale_y,
            std::uint32_t* out, int out_pitch) {
  const std::size_t out_width = static_cast<std::size_t>(width) * scale_x;
  for (int y = 0; y < height; ++y) {
    // Widened before multiplying, so the offset isn't computed in int. Steps use out_pitch, which
    // leaves any padding at the end of a row untouched.
    std::uint32_t* first = out + static_cast<std::size_t>(y) * scale_y * out_pitch;
    const std::uint32_t* in = source.data() + static_cast<std::size_t>(y) * width;
    std::uint32_t* o = first;
    for (int x = 0; x < width; ++x, o += scale_x) std::fill_n(o, scale_x, in[x]);
    // The row's other copies are the first one again.
    for (int copy = 1; copy < scale_y; ++copy) {
      std::copy_n(first, out_width, first + static_cast<std::size_t>(copy) * out_pitch);
    }
  }
}

}  // namespace pp::app
