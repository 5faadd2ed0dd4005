/*
 * Drives the EGA entries of the driver table in graphics mode and compares the four planes with
 * images worked out independently. Pictures start as colour numbers in LineBuffer, pass through
 * the colour pairs of ColourFile, and reach the planes either directly through DrawPictureAt or by
 * way of BackBuffer with a Draw call followed by its Show call. Characters and the pointer go
 * straight to the planes. Tests that loop over cases reset or refill the screen first, because the
 * checks also cover bytes that must stay untouched.
 */
#include "display/driver.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "display/ega_fixture.h"
#include "display/font.h"
#include "display/pointer_tables.h"

namespace pp::testing {
namespace {

class EgaDriverTest : public EgaFixture {
 protected:
  // The drawing entries write to the planes only once graphics mode is set, so the tests begin
  // there. The mode set also fills RowAddressTable.
  EgaDriverTest() { p_.display.Driver.SetGraphicsMode(p_); }

  // ColourPair k of a ColourTable, given as the file's colour numbers.
  void SetPair(int set, int k, int first, int second) {
    // A set takes 32 bytes, sixteen pairs of two, with the colour in the high nibble. SetPair(1,
    // 3, 2, 12) stores 0x20 at byte 38 and 0xC0 at byte 39.
    p_.display.ColourFile[32 * set + 2 * k] = static_cast<std::uint8_t>(first << 4);
    p_.display.ColourFile[32 * set + 2 * k + 1] = static_cast<std::uint8_t>(second << 4);
  }

  void SetCellLine(std::size_t offset, std::array<std::uint8_t, 4> bytes) {
    // The offset counts bytes of LineBuffer. A cell line is four bytes, which hold eight pixels of
    // one nibble.
    std::copy(bytes.begin(), bytes.end(), p_.pictures.LineBuffer.begin() + offset);
  }

  // Every byte of the four 64 KB planes is `inside` where the predicate holds and 0 elsewhere.
  void ExpectOnly(const std::function<bool(std::size_t line, std::size_t byte)>& drawn,
                  std::uint8_t inside) {
    for (int plane = 0; plane < 4; ++plane) {
      for (std::size_t offset = 0; offset < platform::Ega::kPlaneBytes; ++offset) {
        // The 200 lines of 80 bytes end at 16000. Beyond that the predicate is not asked and the
        // byte must be 0, so a write that runs off the screen fails too. The screen has to be
        // black before the drawing under test.
        const bool in = offset < 16000 && drawn(offset / 80, offset % 80);
        ASSERT_EQ(PlaneByte(plane, offset), in ? inside : 0)
            << "plane " << plane << " line " << offset / 80 << " byte " << offset % 80;
      }
    }
  }

  // The screen bytes of the pointer over `background` at cell (row, column).
  static std::uint8_t PointerOver(int plane, std::size_t offset, std::uint8_t background, int row,
                                  int column) {
    const std::size_t line = offset / 80;
    const std::size_t byte = offset % 80;
    const int k = static_cast<int>(line) - 8 * row;
    const int b = static_cast<int>(byte) - 2 * column;
    const int i = 2 * k + b;
    // The mask keeps background bits, then the shape is added in planes 1 to 3 but not in plane 0.
    // A lit pixel over a masked-out background is therefore 2 + 4 + 8 = 14.
    return static_cast<std::uint8_t>((background & kPointerMask[i]) |
                                     (plane != 0 ? kPointerShape[i] : 0));
  }
  static bool InCell(std::size_t offset, int row, int column) {
    const std::size_t line = offset / 80;
    const std::size_t byte = offset % 80;
    return line / 8 == static_cast<std::size_t>(row) &&
           byte / 2 == static_cast<std::size_t>(column);
  }
};

TEST_F(EgaDriverTest, SetGraphicsModeGivesABlackScreenAndTheLineTable) {
  // A patterned screen makes the clearing visible; a fresh one might be black already.
  FillScreen(Background);
  machine_.bios.SetEquipmentByte(0xFF);
  p_.input.PointerVisible = 1;
  p_.display.Driver.SetGraphicsMode(p_);

  EXPECT_EQ(ega().bios_mode(), 0x0E);
  // Only the initial-video-mode field (bits 4 and 5) is cleared.
  EXPECT_EQ(machine_.bios.EquipmentByte(), 0xCF);
  EXPECT_EQ(p_.input.PointerVisible, 0);
  EXPECT_EQ(p_.display.RowAddressTable[0], 0);
  EXPECT_EQ(p_.display.RowAddressTable[1], 80);
  EXPECT_EQ(p_.display.RowAddressTable[199], 15920);
  ExpectOnly([](std::size_t, std::size_t) { return false; }, 0);
}

TEST_F(EgaDriverTest, CellLineTakesNibblesInOrderAndSwapsPairsOnOddLines) {
  // The two colours of a pair always differ, so a missing swap cannot go unnoticed: pair 12 is 12
  // and (12 + 5) & 15 = 1.
  for (int k = 0; k < 16; ++k) SetPair(0, k, k, (k + 5) & 15);
  // Colour numbers 3, 10, 5, 12, 7, 0, 14, 1, left to right.
  const std::array<std::uint8_t, 4> cell = {0x3A, 0x5C, 0x70, 0xE1};
  // The high nibble is the left pixel: 0x3A gives 3, then 10.
  const std::array<int, 8> numbers = {3, 10, 5, 12, 7, 0, 14, 1};
  SetCellLine(0, cell);
  SetCellLine(4, cell);
  // Coordinates are logical pixels, each two screen pixels wide, so x = 8 starts at screen pixel
  // 16.
  p_.display.Driver.DrawPictureAt(p_, 8, 0, 8, 2);

  for (int line = 0; line < 2; ++line) {
    for (int i = 0; i < 8; ++i) {
      const int first = numbers[i];
      const int second = (numbers[i] + 5) & 15;
      const int left = line == 0 ? first : second;
      const int right = line == 0 ? second : first;
      EXPECT_EQ(ScreenColour(16 + 2 * i, line), left) << "line " << line << " pixel " << i;
      EXPECT_EQ(ScreenColour(16 + 2 * i + 1, line), right) << "line " << line << " pixel " << i;
    }
  }
}

// ColourPair 3 holds colours 1 and 14 in ColourTable 0, and 2 and 12 in ColourTable 1. Each path
// draws a two-line picture whose cell lines are colour 3, 0, ..., 0, 3 into screen cell column 1.
struct PathCase {
  const char* name;
  std::uint8_t colour_set;
  std::size_t line_buffer_offset;  // of the picture's first cell line; the second follows
  int first_line;
  std::function<void(Program&)> draw;
};

TEST_F(EgaDriverTest, EveryPathDithersTheSelectedPairByLineParity) {
  // DrawPictureAt reads the picture from the start of LineBuffer and x = 8 puts it in column 1.
  // The other paths map buffer columns to screen columns, so column 1 must be filled there: 4 *
  // 144 = 576 bytes in for the picture window, 4 * 200 = 800 for the full screen. The case at y =
  // 145 shows that parity follows the screen line and not the line within the picture.
  const PathCase cases[] = {
      {"DrawPictureAt", 0, 0, 0, [](Program& p) { p.display.Driver.DrawPictureAt(p, 8, 0, 8, 2); }},
      {"DrawPictureAt odd y", 0, 0, 145,
       [](Program& p) { p.display.Driver.DrawPictureAt(p, 8, 145, 8, 2); }},
      {"DrawPictureAt set 1", 1, 0, 0,
       [](Program& p) { p.display.Driver.DrawPictureAt(p, 8, 0, 8, 2); }},
      {"picture window", 0, 576, 0,
       [](Program& p) {
         // Drawing composes the picture in BackBuffer and showing copies it to the planes, so the
         // order cannot be turned round.
         p.display.Driver.DrawPictureWindow(p);
         p.display.Driver.ShowPictureWindow(p);
       }},
      {"picture window set 1", 1, 576, 0,
       [](Program& p) {
         p.display.Driver.DrawPictureWindow(p);
         p.display.Driver.ShowPictureWindow(p);
       }},
      {"full screen", 0, 800, 0,
       [](Program& p) {
         p.display.Driver.DrawFullScreenPicture(p);
         p.display.Driver.ShowFullScreen(p);
       }},
  };
  SetPair(0, 3, 1, 14);
  SetPair(1, 3, 2, 12);
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Setting the mode again blackens the planes, so the pixels checked come from this case's
    // path.
    p_.display.Driver.SetGraphicsMode(p_);
    std::fill(p_.pictures.LineBuffer.begin(), p_.pictures.LineBuffer.end(), 0);
    SetCellLine(c.line_buffer_offset, {0x30, 0x00, 0x00, 0x03});
    SetCellLine(c.line_buffer_offset + 4, {0x30, 0x00, 0x00, 0x03});
    p_.pictures.ColourSet = c.colour_set;
    c.draw(p_);

    const int first = c.colour_set == 0 ? 1 : 2;
    const int second = c.colour_set == 0 ? 14 : 12;
    for (int j = 0; j < 2; ++j) {
      const int line = c.first_line + j;
      const bool even = line % 2 == 0;
      // Logical pixels 0 and 7 of cell column 1, and pixel 1 between them.
      EXPECT_EQ(ScreenColour(16, line), even ? first : second) << "line " << line;
      EXPECT_EQ(ScreenColour(17, line), even ? second : first) << "line " << line;
      // Pixel 1 has colour number 0, whose pair the test does not set; the check counts on that
      // pair giving black.
      EXPECT_EQ(ScreenColour(18, line), 0) << "line " << line;
      EXPECT_EQ(ScreenColour(30, line), even ? first : second) << "line " << line;
      EXPECT_EQ(ScreenColour(31, line), even ? second : first) << "line " << line;
    }
  }
}

TEST_F(EgaDriverTest, DrawPictureAtWritesOnlyItsCellsAndClipsToScreenAndLineBuffer) {
  struct ClipCase {
    const char* name;
    std::uint16_t x, y, width, height;
    std::size_t line_buffer_bytes;
    std::function<bool(std::size_t line, std::size_t byte)> drawn;
  };
  // The corner case asks for x up to 327 and y up to 207. The part past 319 and 199 has to be
  // dropped, neither wrapped to the next line nor written below the screen.
  const ClipCase cases[] = {
      {"one cell at (16, 144)", 16, 144, 8, 8, 32000,
       [](std::size_t line, std::size_t byte) {
         // Eight logical pixels fill two plane bytes, so x = 16 begins at byte 4.
         return line >= 144 && line <= 151 && (byte == 4 || byte == 5);
       }},
      // Past the right edge and the bottom: only column 39 of lines 192 to 199.
      {"over the corner", 312, 192, 16, 16, 32000,
       [](std::size_t line, std::size_t byte) { return line >= 192 && byte >= 78; }},
      // 40 bytes hold column 0 (32 bytes) and two lines of column 1.
      {"short LineBuffer", 0, 0, 16, 8, 40,
       [](std::size_t line, std::size_t byte) {
         return byte <= 1 ? line <= 7 : (byte <= 3 && line <= 1);
       }},
  };
  // With both halves of pair 15 white, the drawn bytes are 0xFF in all planes on even and odd
  // lines alike.
  SetPair(0, 15, 15, 15);
  // The full extent is kept here because the loop replaces LineBuffer by a prefix of it.
  const std::span<std::uint8_t> whole = p_.pictures.LineBuffer;
  std::fill(whole.begin(), whole.end(), 0xFF);
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    p_.display.Driver.SetGraphicsMode(p_);
    // The bytes behind the shortened LineBuffer are colour 15 too, so a read past it would show.
    p_.pictures.LineBuffer = whole.first(c.line_buffer_bytes);
    p_.display.Driver.DrawPictureAt(p_, c.x, c.y, c.width, c.height);
    ExpectOnly(c.drawn, 0xFF);
  }
}

TEST_F(EgaDriverTest, DrawCharColoursGlyphPlanesAndClearsTheRestOfTheCell) {
  const std::uint16_t glyph = 'A' - kFirstGlyphCode;
  const std::span<const std::uint8_t, 8> font = FontGlyph(glyph);
  ASSERT_NE(font[1], 0) << "the test needs a drawn glyph";
  // Colour 9 lights planes 0 and 3, and 14 the other way round lights 1 to 3; colour 0 must still
  // clear the cell to black.
  for (const std::uint8_t colour : {9, 0, 14}) {
    SCOPED_TRACE(static_cast<int>(colour));
    FillScreen(Background);
    p_.text.TextCursor = {2, 3};
    p_.text.TextColour = colour;
    p_.display.Driver.DrawChar(p_, glyph);

    for (int k = 0; k < 8; ++k) {
      for (int x = 0; x < 16; ++x) {
        // Bit 7 is the leftmost glyph pixel and each one is doubled across: x = 2 and x = 3 both
        // read bit 6.
        const bool set = (font[k] >> (7 - x / 2)) & 1;
        ASSERT_EQ(ScreenColour(48 + x, 16 + k), set ? colour : 0) << "line " << k << " x " << x;
      }
    }
    // The neighbouring bytes keep the background.
    for (int plane = 0; plane < 4; ++plane) {
      for (const std::size_t offset : {80 * 16 + 5, 80 * 23 + 8, 80 * 15 + 6, 80 * 24 + 7}) {
        EXPECT_EQ(PlaneByte(plane, offset), Background(plane, offset));
      }
    }
  }
}

TEST_F(EgaDriverTest, DrawCharAdvancesTextCursorAndDrawsNothingOffTheGrid) {
  p_.text.TextColour = 15;
  for (const CursorCase& c : kCursorCases) {
    SCOPED_TRACE(::testing::Message() << c.from.row << "," << c.from.column);
    // The planes are black again for each case, so a byte that is not 0 afterwards was written by
    // this DrawChar. The scan covers the whole planes to catch a glyph drawn below the screen as
    // well.
    p_.display.Driver.SetGraphicsMode(p_);
    p_.text.TextCursor = c.from;
    p_.display.Driver.DrawChar(p_, 'W' - kFirstGlyphCode);
    EXPECT_EQ(p_.text.TextCursor.row, c.to.row);
    EXPECT_EQ(p_.text.TextCursor.column, c.to.column);
    bool any = false;
    for (int plane = 0; plane < 4; ++plane) {
      for (std::size_t offset = 0; offset < platform::Ega::kPlaneBytes; ++offset) {
        any = any || PlaneByte(plane, offset) != 0;
      }
    }
    EXPECT_EQ(any, c.drawn);
  }
}

TEST_F(EgaDriverTest, PointerCoversItsCellAndEraseRestoresExactly) {
  FillScreen(Background);
  p_.input.PointerCursor = {1, 1};
  // Saving has to come before drawing: ErasePointer puts the saved bytes back, and a later save
  // would hold the pointer itself.
  p_.display.Driver.SavePointerBackground(p_);
  p_.display.Driver.DrawPointer(p_);
  for (int plane = 0; plane < 4; ++plane) {
    for (std::size_t offset = 0; offset < 16000; ++offset) {
      const std::uint8_t background = Background(plane, offset);
      const std::uint8_t expected =
          InCell(offset, 1, 1) ? PointerOver(plane, offset, background, 1, 1) : background;
      ASSERT_EQ(PlaneByte(plane, offset), expected) << "plane " << plane << " offset " << offset;
    }
  }
  // A lit pixel is colour 14 and a pixel in neither table black (cell line 1, screen pixel 7 and
  // line 0, screen pixel 5).
  EXPECT_EQ(ScreenColour(16 + 7, 9), 14);
  EXPECT_EQ(ScreenColour(16 + 5, 8), 0);

  p_.display.Driver.ErasePointer(p_);
  for (int plane = 0; plane < 4; ++plane) {
    for (std::size_t offset = 0; offset < 16000; ++offset) {
      ASSERT_EQ(PlaneByte(plane, offset), Background(plane, offset)) << "plane " << plane;
    }
  }
}

TEST_F(EgaDriverTest, ClearTextWindowUnderTheShownPointerKeepsThePointerOnTop) {
  FillScreen(Background);
  p_.input.PointerCursor = {20, 15};
  p_.display.Driver.SavePointerBackground(p_);
  p_.display.Driver.DrawPointer(p_);
  // The pointer was drawn by direct calls, so the test sets the flag that marks it as shown.
  p_.input.PointerVisible = 1;
  p_.display.Driver.ClearTextWindow(p_);

  const auto cleared = [](std::size_t offset) {
    const std::size_t line = offset / 80;
    const std::size_t byte = offset % 80;
    return line >= 144 && line <= 191 && byte >= 20 && byte <= 77;
  };
  for (int plane = 0; plane < 4; ++plane) {
    for (std::size_t offset = 0; offset < 16000; ++offset) {
      std::uint8_t expected = cleared(offset) ? 0 : Background(plane, offset);
      if (InCell(offset, 20, 15)) expected = PointerOver(plane, offset, 0, 20, 15);
      ASSERT_EQ(PlaneByte(plane, offset), expected) << "plane " << plane << " offset " << offset;
    }
  }
  // The saved background is the cleared one, not what was there before.
  p_.display.Driver.ErasePointer(p_);
  for (int plane = 0; plane < 4; ++plane) {
    for (int k = 0; k < 8; ++k) {
      EXPECT_EQ(PlaneByte(plane, 80 * (160 + k) + 30), 0);
      EXPECT_EQ(PlaneByte(plane, 80 * (160 + k) + 31), 0);
    }
  }
}

TEST_F(EgaDriverTest, ShowOperationsCopyEachPlaneImageAndNothingMore) {
  struct ShowCase {
    const char* name;
    std::size_t plane_bytes;
    // The table's entries are data members that hold function pointers, so this points to an
    // entry, and the call reads the function from the program's own table.
    void (*DisplayDriver::*show)(Program&);
  };
  const ShowCase cases[] = {
      {"ShowPictureWindow", 11520, &DisplayDriver::ShowPictureWindow},
      {"ShowFullScreen", 16000, &DisplayDriver::ShowFullScreen},
  };
  const std::span<std::uint8_t> back = p_.display.BackBuffer;
  for (std::size_t i = 0; i < back.size(); ++i) {
    // The second term tells the plane images apart. As 32000 * 13 is a multiple of 256,
    // full-screen images two planes apart would otherwise be equal and a mix-up could pass.
    back[i] = static_cast<std::uint8_t>(i * 13 + i / 16000 * 5 + 3);
  }
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(c.name);
    FillScreen([](int, std::size_t) -> std::uint8_t { return 0x5A; });
    (p_.display.Driver.*c.show)(p_);
    for (int plane = 0; plane < 4; ++plane) {
      for (std::size_t offset = 0; offset < 16000; ++offset) {
        // BackBuffer holds plane 3 first and plane 0 last: in the picture window, plane 2 starts
        // at byte 11520, which is 80 * 144. Past the image the 0x5A fill must survive.
        const std::uint8_t expected =
            offset < c.plane_bytes ? back[(3 - plane) * c.plane_bytes + offset] : 0x5A;
        ASSERT_EQ(PlaneByte(plane, offset), expected) << "plane " << plane << " offset " << offset;
      }
    }
  }
}

}  // namespace
}  // namespace pp::testing
