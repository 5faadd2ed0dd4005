// The font's fixed rows and its coverage of the character codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "display/font.h"

namespace pp {
namespace {

using Rows = std::array<std::uint8_t, 8>;

Rows GlyphOf(int code) {
  // Glyph indices start at character code 32, so 'A', code 65, is index 33.
  const auto glyph = FontGlyph(static_cast<std::uint16_t>(code - 32));
  Rows rows;
  // Copying the rows into an array lets glyphs be compared by value.
  std::copy(glyph.begin(), glyph.end(), rows.begin());
  return rows;
}

bool Blank(const Rows& rows) {
  return std::all_of(rows.begin(), rows.end(), [](std::uint8_t b) { return b == 0; });
}

TEST(FontTest, TellingRows) {
  EXPECT_EQ(GlyphOf(32), (Rows{0, 0, 0, 0, 0, 0, 0, 0}));
  // Rows run from top to bottom with bit 7 at the left: 0x18 lights the two middle pixels.
  EXPECT_EQ(GlyphOf('A'), (Rows{0x18, 0x3C, 0x66, 0x7E, 0x66, 0x66, 0x66, 0x00}));
  EXPECT_EQ(GlyphOf(131), (Rows{0x08, 0x10, 0x3C, 0x66, 0x7E, 0x60, 0x3C, 0x00}));
  EXPECT_EQ(GlyphOf(161), (Rows{0x18, 0x24, 0x20, 0xF8, 0x20, 0xE2, 0x5C, 0x00}));
}

TEST(FontTest, EveryListedCodeHasAGlyphAndEveryOtherIsBlank) {
  std::set<int> drawn;
  for (int c = 33; c <= 93; ++c) drawn.insert(c);
  for (int c = 97; c <= 122; ++c) drawn.insert(c);
  for (int c : {128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141,
                142, 143, 144, 147, 148, 149, 153, 155, 156, 157, 160, 161, 165, 166,
                167, 168, 169, 173, 179, 180, 182, 184, 186, 188, 195, 196, 229, 230}) {
    drawn.insert(c);
  }
  for (int c = 32; c <= 230; ++c) {
    // This checks both directions: a listed code must have a lit pixel, and an unlisted one, such
    // as the space or 94 to 96, must have none.
    EXPECT_EQ(Blank(GlyphOf(c)), drawn.count(c) == 0) << c;
  }
  // Indices past the table have no glyph.
  EXPECT_TRUE(Blank(GlyphOf(231)));
  // The index becomes 0xFFFF, the largest the parameter type can carry; 231 above gives 199, just
  // past the last code of the loop.
  EXPECT_TRUE(Blank(GlyphOf(32 + 0xFFFF)));
}

TEST(FontTest, LettersWithSeveralCodesShareOneGlyph) {
  // Equality here means that all eight rows agree.
  EXPECT_EQ(GlyphOf(136), GlyphOf(143));
  EXPECT_EQ(GlyphOf(136), GlyphOf(156));
  EXPECT_EQ(GlyphOf(138), GlyphOf(144));
  EXPECT_EQ(GlyphOf(132), GlyphOf(147));
  EXPECT_EQ(GlyphOf(140), GlyphOf(148));
  // The accents tell the letters apart.
  EXPECT_NE(GlyphOf(131), GlyphOf(132));
  EXPECT_NE(GlyphOf('e'), GlyphOf(131));
}

}  // namespace
}  // namespace pp
