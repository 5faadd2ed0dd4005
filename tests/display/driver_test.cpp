/*
 * Checks the driver table that a program carries in its display state: what an adapter letter
 * selects, that indexed port writes reach the EGA's plane registers, and where drawn text ends up.
 * The tests run on the emulated EGA of the fixture and read back its text buffer and planes. Call
 * order matters in the last test, as the same DrawChar entry writes text cells before
 * SetGraphicsMode and after RestoreTextMode, but plane bytes in between.
 */
#include "display/driver.h"

#include <gtest/gtest.h>

#include "display/ega_fixture.h"
#include "display/font.h"

namespace pp::testing {
namespace {

class DriverTableTest : public EgaFixture {
 protected:
  std::uint8_t TextCell(int row, int column, int byte) const {
    // A cell is two bytes, character then attribute, with 80 cells to a row: row 19, column 11
    // starts at 2 * (80 * 19 + 11) = 3062.
    return ega().text()[2 * (80 * row + column) + byte];
  }
  void DrawString(const char* text) {
    // DrawChar takes a glyph index rather than a character code, and it moves TextCursor on by
    // itself, so the loop leaves the cursor alone.
    for (; *text != '\0'; ++text) p_.display.Driver.DrawChar(p_, *text - kFirstGlyphCode);
  }
};

TEST_F(DriverTableTest, SelectDisplayDriverSetsSegmentsAndBufferSizesPerLetter) {
  struct LetterCase {
    char letter;
    std::uint16_t video_segment;
    std::uint16_t buffer_paragraphs;
    std::uint16_t text_segment;
  };
  const LetterCase cases[] = {
      {'E', 0xA000, 4000, 0xB800},
      {'C', 0xB800, 2048, 0xB800},
      {'A', 0xB800, 4000, 0xB800},
      {'T', 0xB800, 2048, 0xB800},
      {'H', 0xB000, 2048, 0xB000},
      // Lower case and unknown letters are refused by the entry; here they change nothing.
      {'e', 0xA000, 4000, 0xB800},
      {'X', 0xA000, 4000, 0xB800},
  };
  for (const LetterCase& c : cases) {
    SCOPED_TRACE(c.letter);
    // A new Program for each case keeps one selection from leaking into the next.
    Program p(machine_);
    ASSERT_EQ(p.display.Driver, DriverTemplate('E')) << "a fresh program holds the EGA driver";
    SelectDisplayDriver(p, c.letter);
    EXPECT_EQ(p.display.VideoSegment, c.video_segment);
    EXPECT_EQ(p.display.BackBufferSize, c.buffer_paragraphs);
    EXPECT_EQ(p.display.LineBufferSize, c.buffer_paragraphs);
    EXPECT_EQ(p.display.text_screen_segment, c.text_segment);
    if (c.video_segment == 0xA000) {
      EXPECT_EQ(p.display.Driver, DriverTemplate('E'));
    }
  }
}

TEST_F(DriverTableTest, WriteIndexedPortReachesTheEgaPlaneRegisters) {
  p_.display.Driver.SetGraphicsMode(p_);
  // Index 2 of the sequencer is Map Mask, a bit per plane: 0x04 lets the write through to plane 2
  // alone.
  WriteIndexedPort(p_, 0x3C4, 2, 0x04);
  machine_.memory.Write8(0xA000, 10, 0xAB);
  EXPECT_EQ(PlaneByte(2, 10), 0xAB);
  EXPECT_EQ(PlaneByte(0, 10) | PlaneByte(1, 10) | PlaneByte(3, 10), 0);
  // Index 4 of the graphics controller is Read Map Select, which takes a plane number and not a
  // mask.
  WriteIndexedPort(p_, 0x3CE, 4, 2);
  EXPECT_EQ(machine_.memory.Read8(0xA000, 10), 0xAB);
}

TEST_F(DriverTableTest, TextDrawnBeforeGraphicsAndAfterRestoreGoesToTheTextScreen) {
  // Cells just inside and just outside the cleared rectangle (rows 18-23, columns 10-38).
  const int inside[][2] = {{18, 10}, {23, 38}};
  const int outside[][2] = {{18, 9}, {23, 39}, {24, 10}, {17, 20}};
  for (const auto& cell : inside) machine_.memory.Write8(0xB800, 2 * (80 * cell[0] + cell[1]), 'X');
  for (const auto& cell : outside) {
    machine_.memory.Write8(0xB800, 2 * (80 * cell[0] + cell[1]), 'X');
  }

  p_.display.Driver.ClearTextWindow(p_);
  for (const auto& cell : inside) {
    EXPECT_EQ(TextCell(cell[0], cell[1], 0), ' ');
    EXPECT_EQ(TextCell(cell[0], cell[1], 1), 0x07);
  }
  for (const auto& cell : outside) EXPECT_EQ(TextCell(cell[0], cell[1], 0), 'X');

  p_.text.TextCursor = {19, 11};
  p_.text.TextColour = 14;
  DrawString("DISK");
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(TextCell(19, 11 + i, 0), "DISK"[i]);
    EXPECT_EQ(TextCell(19, 11 + i, 1), 14);
  }
  EXPECT_EQ(p_.text.TextCursor.row, 19);
  EXPECT_EQ(p_.text.TextCursor.column, 15);

  // In graphics the same call draws into the planes and leaves the text buffer alone.
  p_.display.Driver.SetGraphicsMode(p_);
  p_.text.TextCursor = {0, 0};
  p_.text.TextColour = 15;
  DrawString("D");
  EXPECT_NE(PlaneByte(0, 80 * 1) | PlaneByte(0, 80 * 1 + 1), 0);

  // With all bits set beforehand, the 0xCF expected below proves that bits 4 and 5 were cleared
  // and the rest kept.
  machine_.bios.SetEquipmentByte(0xFF);
  p_.input.PointerVisible = 1;
  p_.display.Driver.RestoreTextMode(p_);
  EXPECT_EQ(ega().bios_mode(), 0x03);
  EXPECT_EQ(machine_.bios.EquipmentByte(), 0xCF);
  EXPECT_EQ(p_.input.PointerVisible, 0);
  p_.text.TextCursor = {2, 5};
  DrawString("K");
  EXPECT_EQ(TextCell(2, 5, 0), 'K');
  // TextColour still holds the 15 set for the graphics glyph.
  EXPECT_EQ(TextCell(2, 5, 1), 15);
}

}  // namespace
}  // namespace pp::testing
