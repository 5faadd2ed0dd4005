// Window sizes to picture rectangles: always 4:3, as large as fits, centred, and sharp where
// whole pixels fit.
#include "desktop/view_geometry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace pp::app {
namespace {

// FitPicture turns a window size, a source raster and a filter into a picture rectangle, a
// whole-number scale for each axis and a flag for blending. CellAtPoint goes the other way, from a
// window point over such a rectangle to a row and column, or to nothing when the point is off the
// picture. The first is checked against a table of exact results and then by rules over a sweep of
// window sizes, the second against a table of points at the edges of cells and of the picture.
struct GeometryCase {
  const char* what;
  int window_w, window_h, source_w, source_h;
  Filter filter;
  ViewGeometry expected;
};

TEST(ViewGeometryTest, WindowSizesGivePictureRectangles) {
  // The sharp scales are the picture size over the source size, rounded down but at least 1: 960 /
  // 640 gives 1 and 720 / 200 gives 3, and the fractions left over call for blending. 1600 / 320
  // and 1200 / 200 are exactly 5 and 6, so nothing is blended. In the 1000 x 500 window the width
  // is 500 * 4 / 3, rounded to 667, and the left bar is 333 / 2, rounded down to 166.
  const GeometryCase cases[] = {
      {"EGA in the default window",
       960,
       720,
       640,
       200,
       Filter::kSharp,
       {{0, 0, 960, 720}, 1, 3, true}},
      {"Tandy at whole multiples is pure nearest",
       1600,
       1200,
       320,
       200,
       Filter::kSharp,
       {{0, 0, 1600, 1200}, 5, 6, false}},
      {"fullscreen on a 5:4 screen: bars above and below",
       1280,
       1024,
       640,
       200,
       Filter::kSharp,
       {{0, 32, 1280, 960}, 2, 4, true}},
      {"Hercules on a wide screen: bars left and right",
       1920,
       1080,
       720,
       348,
       Filter::kSharp,
       {{240, 0, 1440, 1080}, 2, 3, true}},
      {"a 2:1 window rounds the width to whole pixels",
       1000,
       500,
       640,
       200,
       Filter::kSharp,
       {{166, 0, 667, 500}, 1, 2, true}},
      {"a window smaller than the raster scales down smoothly",
       400,
       300,
       720,
       348,
       Filter::kSharp,
       {{0, 0, 400, 300}, 1, 1, true}},
      {"nearest never blends",
       1000,
       500,
       640,
       200,
       Filter::kNearest,
       {{166, 0, 667, 500}, 1, 1, false}},
      {"smooth is plain bilinear",
       960,
       720,
       640,
       200,
       Filter::kSmooth,
       {{0, 0, 960, 720}, 1, 1, true}},
      {"a minimised window shows nothing",
       0,
       0,
       640,
       200,
       Filter::kSharp,
       {{0, 0, 0, 0}, 1, 1, false}},
  };
  for (const GeometryCase& c : cases) {
    EXPECT_EQ(FitPicture(c.window_w, c.window_h, c.source_w, c.source_h, c.filter), c.expected)
        << c.what;
  }
}

TEST(ViewGeometryTest, EveryWindowShapeKeepsFourToThreeCentred) {
  // Steps of 37 and 29 share no factor with 3 or 4, so the sizes meet every remainder that the 4:3
  // rounding can leave.
  for (int w = 200; w <= 2600; w += 37) {
    for (int h = 150; h <= 1700; h += 29) {
      const Rect r = FitPicture(w, h, 640, 200, Filter::kSharp).picture;
      SCOPED_TRACE(testing::Message() << w << " x " << h);
      ASSERT_LE(r.x + r.w, w);
      ASSERT_LE(r.y + r.h, h);
      ASSERT_GE(r.x, 0);
      ASSERT_GE(r.y, 0);
      // One side fills the window; the other is within half a pixel of 4:3.
      ASSERT_TRUE(r.w == w || r.h == h);
      // Compared in whole numbers to avoid fractions: 667 x 500 gives 2001 against 2000, a
      // difference of 1.
      ASSERT_LE(std::abs(r.w * 3 - r.h * 4), 3);
      // Centred to the pixel.
      ASSERT_LE(std::abs((w - r.w) - 2 * r.x), 1);
      ASSERT_LE(std::abs((h - r.h) - 2 * r.y), 1);
    }
  }
}

TEST(ViewGeometryTest, WindowPointsGiveTheCellsUnderThem) {
  struct Case {
    const char* what;
    Rect picture;
    int x, y;
    std::optional<ScreenCell> expected;
  };
  // 960 x 720: a cell is 24 x 28.8 window pixels.
  const Rect full{0, 0, 960, 720};
  // Hercules fullscreen on a wide screen: the picture sits between bars.
  const Rect barred{240, 0, 1440, 1080};
  // Cells are row first, then column. In the full picture y 57 is still row 1 and y 58 is row 2,
  // because the boundary lies at 57.6. In the barred picture a cell is 36 x 43.2 pixels and x
  // counts from the bar's edge, so 240, 500 is column 0 of row 11.
  const Case cases[] = {
      {"top left pixel", full, 0, 0, ScreenCell{0, 0}},
      {"bottom right pixel", full, 959, 719, ScreenCell{24, 39}},
      {"the talk zone's cell", full, 5 * 24 + 3, 577, ScreenCell{20, 5}},
      {"the last pixel of a cell", full, 71, 57, ScreenCell{1, 2}},
      {"the first pixel of the next", full, 72, 58, ScreenCell{2, 3}},
      {"past the right edge", full, 960, 10, std::nullopt},
      {"above the picture", full, 10, -1, std::nullopt},
      {"on the left bar", barred, 239, 500, std::nullopt},
      {"first pixel past the bar", barred, 240, 500, ScreenCell{11, 0}},
      {"on the right bar", barred, 1680, 500, std::nullopt},
      {"last pixel before it", barred, 1679, 1079, ScreenCell{24, 39}},
      {"no picture yet", Rect{}, 0, 0, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(CellAtPoint(c.picture, c.x, c.y), c.expected) << c.what;
}

}  // namespace
}  // namespace pp::app
