// A text drawn through the real EGA driver, as the monitor shows it.
#include <gtest/gtest.h>

#include "display/driver.h"
#include "display/font.h"
#include "host/scan_out.h"
#include "interaction/pointer.h"
#include "interaction/text.h"
#include "interaction_fixture.h"

namespace pp::text_input_testing {
namespace {

TEST_F(InteractionTest, ShowTextDrawsTheFontsGlyphsAtTheirCellsInTheirColour) {
  p_.display.Driver = DriverTemplate('E');
  p_.display.Driver.SetGraphicsMode(p_);
  p_.text.StartupPhase = 0;
  p_.input.PointerCursor = {3, 3};
  ShowPointer(p_);
  // 'A' at row 20, column 10 in colour 4 (shown as 12), then a pound sign in colour 15.
  PlaceText(0, {31, 84, 75, 27, 116, 'A', 27, 127, 161, 127});
  p_.text.TextIndex[0] = 0;
  ShowText(p_, 1);

  const host::Frame frame = host::ScanOut(*machine_.video);
  struct Cell {
    int code, column;
    std::uint32_t rgb;
  };
  for (const Cell& cell : {Cell{'A', 10, 0xFF5555}, Cell{161, 11, 0xFFFFFF}}) {
    const auto glyph = FontGlyph(static_cast<std::uint16_t>(cell.code - 32));
    for (int line = 0; line < 8; ++line) {
      for (int x = 0; x < 16; ++x) {
        const bool set = (glyph[line] & (0x80 >> (x / 2))) != 0;
        const std::size_t at = static_cast<std::size_t>(160 + line) * 640 + 16 * cell.column + x;
        ASSERT_EQ(frame.rgb[at], set ? cell.rgb : 0u) << cell.code << " " << line << " " << x;
      }
    }
  }
  EXPECT_EQ(p_.input.PointerVisible, 1);
}

}  // namespace
}  // namespace pp::text_input_testing
