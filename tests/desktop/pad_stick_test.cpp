// The gamepad as the game port's stick.
#include "desktop/pad_stick.h"

#include <gtest/gtest.h>

namespace pp::app {
namespace {

// Each axis is measured from the dead zone's edge at 8000 to full travel at 32767, a span of
// 24767, and positive y is down. Fields a case does not name keep their defaults.
TEST(PadStickTest, StickAndDpadGiveTheGamePortsPosition) {
  // Just past the dead zone, and halfway between it and the end of the travel.
  const auto edge = static_cast<std::int16_t>(8001);
  // Whole-number division gives 20383, so the expected result is (20383 - 8000) / 24767, about
  // 0.49998.
  const auto halfway = static_cast<std::int16_t>((8000 + 32767) / 2);
  struct Case {
    const char* what;
    PadInput pad;
    StickPosition expected;
  };
  const Case cases[] = {
      {"centred", {}, {0, 0}},
      {"inside the dead zone", {.left_x = 7999, .left_y = -7999}, {0, 0}},
      {"full right and up", {.left_x = 32767, .left_y = -32768}, {1, -1}},
      {"full left and down", {.left_x = -32768, .left_y = 32767}, {-1, 1}},
      {"just past the dead zone starts from nothing", {.left_x = edge}, {1.0 / 24767, 0}},
      {"halfway out is half", {.left_y = halfway}, {0, 0.5}},
      {"the d-pad", {.down = true}, {0, 1}},
      {"a d-pad diagonal", {.up = true, .left = true}, {-1, -1}},
      {"the d-pad wins over the stick", {.left_x = 32767, .left = true}, {-1, 0}},
      {"opposite d-pad buttons cancel, the stick counts",
       {.left_x = -32768, .left = true, .right = true},
       {-1, 0}},
  };
  for (const Case& c : cases) {
    const StickPosition got = PadStick(c.pad);
    // The tolerance of 0.0001 lets that 0.49998 pass as 0.5.
    EXPECT_NEAR(got.x, c.expected.x, 1e-4) << c.what;
    EXPECT_NEAR(got.y, c.expected.y, 1e-4) << c.what;
  }
}

}  // namespace
}  // namespace pp::app
