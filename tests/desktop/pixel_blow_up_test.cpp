#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "desktop/pixel_blow_up.h"

namespace pp::app {
namespace {

// Every pixel of the result against the source pixel a whole-factor nearest scaling takes it
// from, with distinct colours so that a swapped or skipped pixel or row shows; the padding at
// the end of each row keeps its own value.
TEST(PixelBlowUpTest, EachPixelBecomesABlockAndThePaddingIsLeftAlone) {
  struct Case {
    int width, height, scale_x, scale_y, pad;
  };
  for (const Case& c : {Case{3, 2, 1, 3, 0}, Case{3, 2, 2, 1, 5}, Case{2, 3, 3, 2, 1},
                        Case{1, 1, 1, 1, 0}, Case{4, 1, 2, 4, 3}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " by " << c.scale_x << "x"
                                    << c.scale_y << ", pad " << c.pad);
    std::vector<std::uint32_t> source;
    for (int i = 0; i < c.width * c.height; ++i) source.push_back(0x100000u + 0x1111u * i);
    const int pitch = c.width * c.scale_x + c.pad;
    constexpr std::uint32_t kPadding = 0xDEADBEEF;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(pitch) * c.height * c.scale_y,
                                   kPadding);
    BlowUp(source, c.width, c.height, c.scale_x, c.scale_y, out.data(), pitch);
    for (int y = 0; y < c.height * c.scale_y; ++y) {
      for (int x = 0; x < pitch; ++x) {
        const std::uint32_t want =
            x < c.width * c.scale_x ? source[(y / c.scale_y) * c.width + x / c.scale_x] : kPadding;
        ASSERT_EQ(out[static_cast<std::size_t>(y) * pitch + x], want) << "at " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace pp::app
