// What the CGA, PC1512, Tandy and Hercules drivers have in common, checked on each through the
// picture its monitor shows: the colour model on every drawing path, clipping, text cursor and
// the pointer rule, and the mode operations.
#include <gtest/gtest.h>

#include <functional>

#include "display/adapter_fixture.h"
#include "display/driver.h"
#include "display/font.h"
#include "platform/video_adapter.h"

namespace pp::testing {
namespace {

class AdapterDriverTest : public AdapterFixture, public ::testing::TestWithParam<AdapterCase> {
 protected:
  AdapterDriverTest() : AdapterFixture(GetParam()) {
    // Pairs of every kind: equal colours (k divisible by 4), both at 8 or more, both below 8,
    // and one of each; ColourTable 1 differs from ColourTable 0 in every pair.
    for (int k = 0; k < 16; ++k) {
      SetPair(0, k, k, k % 4 == 0 ? k : (k * 7 + 3) & 15);
      SetPair(1, k, (k * 5 + 2) & 15, (k + 8) & 15);
    }
  }

  int First(int set, int k) const { return set == 0 ? k : (k * 5 + 2) & 15; }
  int Second(int set, int k) const {
    return set == 0 ? (k % 4 == 0 ? k : (k * 7 + 3) & 15) : (k + 8) & 15;
  }

  // A LineBuffer in which every cell line differs from its neighbours.
  void FillLineBuffer() {
    const std::span<std::uint8_t> buffer = p_.pictures.LineBuffer;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
      buffer[i] = static_cast<std::uint8_t>(i * 37 + i / 7 + 5);
    }
  }

  // The colour number of pixel (x, y) of a picture of `lines` lines held in LineBuffer.
  int PictureColour(int x, int y, int lines) const {
    const std::size_t offset = std::size_t{4} * lines * (x / 8) + 4 * y + (x % 8) / 2;
    const std::uint8_t byte = p_.pictures.LineBuffer[offset];
    return x % 2 == 0 ? byte >> 4 : byte & 0x0F;
  }

  bool AnyLit(const host::Frame& frame) const {
    return std::any_of(frame.rgb.begin(), frame.rgb.end(), [](std::uint32_t c) { return c != 0; });
  }
};

TEST_P(AdapterDriverTest, SelectDisplayDriverInstallsTheAdaptersOwnOperations) {
  const DisplayDriver expected = DriverTemplate(adapter_.letter);
  EXPECT_EQ(p_.display.Driver, expected);
  for (const AdapterCase& other : kOtherAdapters) {
    if (other.letter != adapter_.letter) {
      EXPECT_NE(p_.display.Driver, DriverTemplate(other.letter));
    }
  }
  EXPECT_NE(p_.display.Driver, DriverTemplate('E'));
}

TEST_P(AdapterDriverTest, EveryPathShowsTheSelectedPairsAsTheAdapterShowsColours) {
  struct PathCase {
    const char* name;
    std::uint8_t colour_set;
    // The picture's place and size in logical pixels.
    int x, y, width, height;
    std::function<void(Program&)> draw;
  };
  const PathCase cases[] = {
      {"DrawPictureAt even y", 0, 24, 146, 16, 9,
       [](Program& p) { p.display.Driver.DrawPictureAt(p, 24, 146, 16, 9); }},
      {"DrawPictureAt odd y", 1, 304, 3, 16, 5,
       [](Program& p) { p.display.Driver.DrawPictureAt(p, 304, 3, 16, 5); }},
      {"picture window", 0, 0, 0, 320, 144,
       [](Program& p) {
         p.display.Driver.DrawPictureWindow(p);
         p.display.Driver.ShowPictureWindow(p);
       }},
      {"full screen", 0, 0, 0, 320, 200,
       [](Program& p) {
         p.display.Driver.DrawFullScreenPicture(p);
         p.display.Driver.ShowFullScreen(p);
       }},
      {"full screen set 1", 1, 0, 0, 320, 200,
       [](Program& p) {
         p.display.Driver.DrawFullScreenPicture(p);
         p.display.Driver.ShowFullScreen(p);
       }},
  };
  FillLineBuffer();
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    p_.display.Driver.SetGraphicsMode(p_);
    p_.pictures.ColourSet = c.colour_set;
    c.draw(p_);
    const host::Frame frame = Screen();
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        const bool inside = x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height;
        std::array<std::uint32_t, 2> expected = {0, 0};
        if (inside) {
          const int k = PictureColour(x - c.x, y - c.y, c.height);
          expected = PairPixel(First(c.colour_set, k), Second(c.colour_set, k), y);
        }
        ASSERT_EQ(LogicalPixel(frame, x, y), expected) << "x " << x << " y " << y;
      }
    }
  }
}

TEST_P(AdapterDriverTest, DrawPictureAtClipsToTheScreenAndToLineBuffer) {
  struct ClipCase {
    const char* name;
    std::uint16_t x, y, width, height;
    std::size_t line_buffer_bytes;
    std::function<bool(int x, int y)> drawn;
  };
  const ClipCase cases[] = {
      // Past the right edge and the bottom: only cell column 39 of lines 192 to 199.
      {"over the corner", 312, 192, 16, 16, 32000,
       [](int x, int y) { return y >= 192 && x >= 312; }},
      // 40 bytes hold column 0 (32 bytes) and two lines of column 1.
      {"short LineBuffer", 0, 0, 16, 8, 40,
       [](int x, int y) { return x < 8 ? y < 8 : (x < 16 && y < 2); }},
  };
  SetPair(0, 15, 15, 15);
  const std::span<std::uint8_t> whole = p_.pictures.LineBuffer;
  std::fill(whole.begin(), whole.end(), 0xFF);
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    p_.display.Driver.SetGraphicsMode(p_);
    // The bytes behind the shortened LineBuffer are colour 15 too, so a read past it would show.
    p_.pictures.LineBuffer = whole.first(c.line_buffer_bytes);
    p_.display.Driver.DrawPictureAt(p_, c.x, c.y, c.width, c.height);
    const host::Frame frame = Screen();
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        const std::uint32_t colour = c.drawn(x, y) ? Shown(15) : 0;
        ASSERT_EQ(LogicalPixel(frame, x, y), (std::array{colour, colour})) << x << "," << y;
      }
    }
  }
}

TEST_P(AdapterDriverTest, DrawCharAdvancesTextCursorAndDrawsNothingOffTheGrid) {
  p_.text.TextColour = 15;
  for (const CursorCase& c : kCursorCases) {
    SCOPED_TRACE(::testing::Message() << c.from.row << "," << c.from.column);
    p_.display.Driver.SetGraphicsMode(p_);
    p_.text.TextCursor = c.from;
    p_.display.Driver.DrawChar(p_, 'W' - kFirstGlyphCode);
    EXPECT_EQ(p_.text.TextCursor.row, c.to.row);
    EXPECT_EQ(p_.text.TextCursor.column, c.to.column);
    const host::Frame frame = Screen();
    EXPECT_EQ(AnyLit(frame), c.drawn);
    // Whatever is lit lies in the cell at the cursor.
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        if (LogicalPixel(frame, x, y) == std::array<std::uint32_t, 2>{0, 0}) continue;
        ASSERT_EQ(y / 8, c.from.row) << x << "," << y;
        ASSERT_EQ(x / 8, c.from.column) << x << "," << y;
      }
    }
  }
}

TEST_P(AdapterDriverTest, ClearTextWindowUnderTheShownPointerKeepsThePointerOnTop) {
  FillLineBuffer();
  p_.display.Driver.DrawFullScreenPicture(p_);
  p_.display.Driver.ShowFullScreen(p_);
  const host::Frame before = Screen();
  p_.input.PointerCursor = {20, 15};
  p_.display.Driver.SavePointerBackground(p_);
  p_.display.Driver.DrawPointer(p_);
  p_.input.PointerVisible = 1;
  p_.display.Driver.ClearTextWindow(p_);

  const host::Frame shown = Screen();
  bool pointer_lit = false;
  for (int y = 160; y < 168; ++y) {
    for (int x = 120; x < 128; ++x) pointer_lit = pointer_lit || LogicalPixel(shown, x, y)[1] != 0;
  }
  EXPECT_TRUE(pointer_lit) << "the pointer is drawn over the cleared cells";

  // The pointer saved the cleared background, so taking it off leaves the cleared cells.
  p_.display.Driver.ErasePointer(p_);
  const host::Frame after = Screen();
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool cleared = y >= 144 && y < 192 && x >= 80 && x < 312;
      const auto expected =
          cleared ? std::array<std::uint32_t, 2>{0, 0} : LogicalPixel(before, x, y);
      ASSERT_EQ(LogicalPixel(after, x, y), expected) << x << "," << y;
    }
  }
}

TEST_P(AdapterDriverTest, ModeOperationsBlackTheScreenAndReturnToText) {
  FillLineBuffer();
  p_.display.Driver.DrawFullScreenPicture(p_);
  p_.display.Driver.ShowFullScreen(p_);
  ASSERT_TRUE(AnyLit(Screen()));
  p_.input.PointerVisible = 1;
  p_.display.Driver.SetGraphicsMode(p_);
  EXPECT_EQ(p_.input.PointerVisible, 0);
  EXPECT_FALSE(AnyLit(Screen()));

  p_.input.PointerVisible = 1;
  p_.display.Driver.RestoreTextMode(p_);
  EXPECT_EQ(p_.input.PointerVisible, 0);
  EXPECT_EQ(machine_.video->scan_mode(), platform::ScanMode::kText80x25);

  // Text drawn now goes into the text screen, in TextColour on black.
  const std::uint16_t text_segment = adapter_.letter == 'H' ? 0xB000 : 0xB800;
  p_.text.TextCursor = {2, 5};
  p_.text.TextColour = 14;
  p_.display.Driver.DrawChar(p_, 'K' - kFirstGlyphCode);
  EXPECT_EQ(machine_.memory.Read8(text_segment, 2 * (80 * 2 + 5)), 'K');
  EXPECT_EQ(machine_.memory.Read8(text_segment, 2 * (80 * 2 + 5) + 1), 14);
  EXPECT_EQ(p_.text.TextCursor.column, 6);
}

INSTANTIATE_TEST_SUITE_P(OtherAdapters, AdapterDriverTest, ::testing::ValuesIn(kOtherAdapters),
                         [](const auto& adapter) { return std::string(adapter.param.name); });

}  // namespace
}  // namespace pp::testing
