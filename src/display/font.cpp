/*
 * Turns glyphs drawn as text into a byte table while compiling, so running code does no parsing
 * and only looks glyphs up. The builder checks each drawing as it packs it, the assertions pin
 * four finished glyphs, and FontGlyph hands out views of the table.
 */
#include "display/font.h"

#include <array>

namespace pp {
namespace {

struct GlyphArt {
  std::uint16_t code;
  const char* rows[8];
};

constexpr GlyphArt kGlyphArt[] = {
#include "display/font_glyphs.inc"
};

using Glyph = std::array<std::uint8_t, 8>;

// Turns the drawn rows into glyph bytes; a malformed row or code stops the build.
constexpr std::array<Glyph, kGlyphCount> BuildFontTable() {
  std::array<Glyph, kGlyphCount> table{};
  std::array<bool, kGlyphCount> seen{};
  for (const GlyphArt& art : kGlyphArt) {
    if (art.code < kFirstGlyphCode || art.code > kLastGlyphCode) throw "glyph code out of range";
    const std::size_t index = art.code - kFirstGlyphCode;
    // A code that is never drawn raises no error here and keeps its zeroed, blank glyph.
    if (seen[index]) throw "glyph drawn twice";
    seen[index] = true;
    for (std::size_t line = 0; line < 8; ++line) {
      const char* row = art.rows[line];
      std::uint8_t bits = 0;
      for (std::size_t x = 0; x < 8; ++x) {
        if (row[x] != '#' && row[x] != '.') throw "glyph row must be 8 of '#' and '.'";
        // The first character ends in bit 7: "..####.." becomes 0x3C.
        bits = static_cast<std::uint8_t>(bits << 1 | (row[x] == '#' ? 1 : 0));
      }
      // Reached only after eight valid characters, so a short row has already failed at its
      // terminator.
      if (row[8] != '\0') throw "glyph row longer than 8";
      table[index][line] = bits;
    }
  }
  return table;
}

constexpr std::array<Glyph, kGlyphCount> FontTable = BuildFontTable();
constexpr Glyph kBlankGlyph{};

constexpr bool GlyphIs(std::uint16_t code, Glyph rows) {
  return FontTable[code - kFirstGlyphCode] == rows;
}
static_assert(GlyphIs(32, {0, 0, 0, 0, 0, 0, 0, 0}));
static_assert(GlyphIs('A', {0x18, 0x3C, 0x66, 0x7E, 0x66, 0x66, 0x66, 0x00}));
static_assert(GlyphIs(131, {0x08, 0x10, 0x3C, 0x66, 0x7E, 0x60, 0x3C, 0x00}));
static_assert(GlyphIs(161, {0x18, 0x24, 0x20, 0xF8, 0x20, 0xE2, 0x5C, 0x00}));

}  // namespace

std::span<const std::uint8_t, 8> FontGlyph(std::uint16_t glyph_index) {
  // Both returns view static storage, so the span stays valid.
  if (glyph_index >= FontTable.size()) return kBlankGlyph;
  return FontTable[glyph_index];
}

}  // namespace pp
