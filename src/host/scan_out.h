#pragma once
// Scan-out: the picture the installed adapter's monitor shows, at the adapter's own resolution
// (EGA, CGA and PC1512 640 x 200, Tandy 320 x 200, Hercules 720 x 348; text 640 x 200, or
// 720 x 350 on the Hercules).
#include <cstdint>
#include <vector>

#include "platform/video_adapter.h"

namespace pp::host {

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row from the top left
};

Frame ScanOut(const platform::VideoAdapter& adapter);
// The same into a frame the caller keeps, so that presenting every change allocates nothing.
void ScanOut(const platform::VideoAdapter& adapter, Frame& frame);

}  // namespace pp::host
