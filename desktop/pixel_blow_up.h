#pragma once
// A picture blown up by whole pixels: each pixel becomes a block of scale_x by scale_y of its
// colour, as a nearest-neighbour scaling by whole factors gives it.
#include <cstdint>
#include <span>

namespace pp::app {

// `source` holds `width` x `height` pixels row by row; `out` holds rows of at least
// width * scale_x pixels, `out_pitch` pixels apart, height * scale_y of them. Pixels of a row of
// `out` past width * scale_x are left as they are.
void BlowUp(std::span<const std::uint32_t> source, int width, int height, int scale_x, int scale_y,
            std::uint32_t* out, int out_pitch);

}  // namespace pp::app
