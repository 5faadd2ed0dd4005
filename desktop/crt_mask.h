#pragma once
// The CRT look: what a period monitor laid over the picture, as a layer that multiplies it at the
// window's own size. Each of the frame's lines is a bright band with a darker gap under it (drawn
// only where a line is at least two pixels high, else it would only beat against the pixels),
// and the columns go red, green, blue in turn as a slot mask's phosphors do.
#include <cstdint>
#include <vector>

namespace pp::app {

// Factors, 0xAARRGGBB with the alpha opaque, for a picture `width` x `height` pixels showing
// `source_lines` lines of the frame; 255 leaves a channel as it is.
std::vector<std::uint32_t> CrtMask(int width, int height, int source_lines);

}  // namespace pp::app
