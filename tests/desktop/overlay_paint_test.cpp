// The marks over the picture: a live place outlined on its outer edges only, in a light and a dark
// line, and the rest of the overlay left clear.
#include "desktop/overlay_paint.h"

#include <gtest/gtest.h>

namespace pp::app {
namespace {

std::uint32_t At(const host::Frame& f, int x, int y) {
  return f.rgb[static_cast<std::size_t>(y) * f.width + x];
}

TEST(OverlayPaintTest, APlaceIsOutlinedOnItsOuterEdgesOnly) {
  host::Frame overlay;
  ClearOverlay(overlay);
  // Rows 10 and 11, columns 4 to 6: cells of 16 x 19.2 pixels, so x 64 to 112, y 192 to 230.
  DrawPlaces(overlay, [](int row, int column) {
    return row >= 10 && row <= 11 && column >= 4 && column <= 6;
  });
  const std::uint32_t light = At(overlay, 64, 192);
  EXPECT_NE(light, 0u);
  EXPECT_NE(At(overlay, 66, 200), 0u) << "the dark line inside the light one";
  EXPECT_NE(At(overlay, 66, 200), light);
  EXPECT_NE(At(overlay, 111, 229), 0u) << "the far corner";
  EXPECT_EQ(At(overlay, 88, 211), 0u) << "the inside is clear";
  EXPECT_EQ(At(overlay, 80, 211), 0u) << "no line between two live cells";
  EXPECT_EQ(At(overlay, 88, 200), 0u) << "inside the upper row";
  EXPECT_EQ(At(overlay, 63, 200), 0u) << "nothing outside";
  EXPECT_EQ(At(overlay, 112, 200), 0u);
  // A place at the screen's edge is outlined there too, inside the overlay.
  ClearOverlay(overlay);
  DrawPlaces(overlay, [](int row, int column) { return row == 0 && column == 0; });
  EXPECT_NE(At(overlay, 0, 0), 0u);
}

}  // namespace
}  // namespace pp::app
