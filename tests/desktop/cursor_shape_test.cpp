// The mouse's cursor over the window: the arrow over the bars, none over the picture, a hand over
// a live zone only when the zone hint is on, and the zones asked about the cell under the mouse.
#include "desktop/cursor_shape.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace pp::app {
namespace {

TEST(CursorShapeTest, AHandOnlyOverALiveZoneWithTheHintOn) {
  // A 4:3 picture pillarboxed in a 960 x 600 window: cells of 20 x 24 pixels from x 80.
  const Rect picture{80, 0, 800, 600};
  // One live zone: rows 8 and 9, columns 28 to 31.
  std::vector<ScreenCell> asked;
  const LiveZoneProbe zones = [&asked](int row, int column) {
    asked.push_back({row, column});
    return row >= 8 && row <= 9 && column >= 28 && column <= 31;
  };
  struct Case {
    const char* what;
    int x, y;
    bool hint;
    bool with_zones;
    CursorShape want;
    std::optional<ScreenCell> asked;
  };
  const Case cases[] = {
      {"over the bar beside the picture", 40, 300, true, true, CursorShape::kArrow, std::nullopt},
      {"over the zone, hint on", 80 + 28 * 20 + 5, 8 * 24 + 5, true, true, CursorShape::kHand,
       ScreenCell{8, 28}},
      {"the zone's last cell", 80 + 31 * 20 + 19, 9 * 24 + 23, true, true, CursorShape::kHand,
       ScreenCell{9, 31}},
      {"just past the zone", 80 + 32 * 20, 9 * 24 + 23, true, true, CursorShape::kHidden,
       ScreenCell{9, 32}},
      {"over the zone, hint off", 80 + 28 * 20 + 5, 8 * 24 + 5, false, true, CursorShape::kHidden,
       std::nullopt},
      {"hint on, no zones known", 80 + 28 * 20 + 5, 8 * 24 + 5, true, false, CursorShape::kHidden,
       std::nullopt},
  };
  for (const Case& c : cases) {
    asked.clear();
    const CursorShape shape =
        CursorFor(CellAtPoint(picture, c.x, c.y), c.hint, c.with_zones ? zones : LiveZoneProbe{});
    EXPECT_EQ(shape, c.want) << c.what;
    if (c.asked) {
      ASSERT_EQ(asked.size(), 1u) << c.what;
      EXPECT_EQ(asked[0], *c.asked) << c.what;
    } else {
      EXPECT_TRUE(asked.empty()) << c.what;
    }
  }
}

TEST(CursorShapeTest, TheOutlinedArrowStaysOverThePictureAndTheHandOverAZone) {
  const Rect picture{0, 0, 800, 600};
  const LiveZoneProbe zones = [](int row, int) { return row == 24; };
  // Over the bottom row's button (a live zone), whose pointer the game draws a row higher.
  const std::optional<ScreenCell> button = CellAtPoint(picture, 100, 24 * 24 + 10);
  const std::optional<ScreenCell> sea = CellAtPoint(picture, 100, 10 * 24);
  EXPECT_EQ(CursorFor(button, true, zones, true), CursorShape::kHand);
  EXPECT_EQ(CursorFor(button, false, zones, true), CursorShape::kArrow);
  EXPECT_EQ(CursorFor(sea, true, zones, true), CursorShape::kArrow);
  EXPECT_EQ(CursorFor(sea, true, zones, false), CursorShape::kHidden);
  EXPECT_EQ(CursorFor(std::nullopt, true, zones, false), CursorShape::kArrow);
}

}  // namespace
}  // namespace pp::app
