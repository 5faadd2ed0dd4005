// The CRT layer: a gap under each of the frame's lines where they are tall enough, and the
// phosphor columns in turn.
#include "desktop/crt_mask.h"

#include <gtest/gtest.h>

namespace pp::app {
namespace {

int Red(std::uint32_t p) {
  return static_cast<int>(p >> 16 & 0xFF);
}
int Green(std::uint32_t p) {
  return static_cast<int>(p >> 8 & 0xFF);
}

TEST(CrtMaskTest, AGapUnderEachLineAndThePhosphorsInTurn) {
  // 200 lines at 4 pixels each: rows 0 to 1 of a line bright, row 3 its gap.
  const std::vector<std::uint32_t> mask = CrtMask(6, 800, 200);
  ASSERT_EQ(mask.size(), 6u * 800);
  auto at = [&](int x, int y) { return mask[static_cast<std::size_t>(y) * 6 + x]; };
  EXPECT_EQ(Red(at(0, 0)), 255);
  EXPECT_LT(Green(at(0, 0)), 255);
  EXPECT_EQ(Green(at(1, 0)), 255);
  EXPECT_EQ(at(3, 0), at(0, 0)) << "every third column alike";
  EXPECT_LT(Red(at(0, 3)), Red(at(0, 0))) << "the gap under the first line";
  EXPECT_EQ(at(0, 4), at(0, 0)) << "the next line bright again";
  EXPECT_EQ(at(0, 799), at(0, 3));
  for (const std::uint32_t p : mask) EXPECT_EQ(p >> 24, 0xFFu);
  // Lines less than two pixels high get no gaps: only the columns.
  const std::vector<std::uint32_t> small = CrtMask(3, 300, 200);
  for (int y = 0; y < 300; ++y) EXPECT_EQ(small[static_cast<std::size_t>(y) * 3], small[0]) << y;
  EXPECT_TRUE(CrtMask(0, 10, 200).empty());
}

}  // namespace
}  // namespace pp::app
