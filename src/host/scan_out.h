#pragma once
// Scan-out: the picture the installed adapter's monitor shows, at the adapter's own resolution
// (EGA, CGA and PC1512 640 x 200, Tandy 320 x 200, Hercules 720 x 348; text 640 x 200, or
// 720 x 350 on the Hercules).
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/video_adapter.h"

namespace pp::host {

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row from the top left
};

Frame ScanOut(const platform::VideoAdapter& adapter);

struct Area {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const Area&, const Area&) = default;
};
// The part of a scanned-out frame that holds the game's 40 x 25 cells: the whole frame, except
// in the Hercules graphics mode, where the game's driver centres its 640 x 200 pixels on the
// 720 x 348 raster (40 pixels in, 74 lines down) and leaves the rest black.
Area GameArea(platform::ScanMode mode, int frame_width, int frame_height);
// The same into a frame the caller keeps, so that presenting every change allocates nothing.
void ScanOut(const platform::VideoAdapter& adapter, Frame& frame);

// A frame as colour numbers, `bits` to a pixel, rows from the top, each row's leftmost pixel in
// the high bits of its first byte, as a palette PNG stores them; colour n is palette[n].
struct PackedFrame {
  int width = 0;
  int height = 0;
  int bits = 0;  // 1 or 4
  std::vector<std::uint32_t> palette;
  std::vector<std::uint8_t> rows;
};
// The picture of a graphics mode packed straight from video memory, with no colour per pixel on
// the way (a snapshot's cost); nullopt in a text mode or while the picture is blanked, which
// ScanOut shows.
std::optional<PackedFrame> ScanOutPacked(const platform::VideoAdapter& adapter);

}  // namespace pp::host
