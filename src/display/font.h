#pragma once
// The game's own 8 x 8 font: glyph i is the character code i + 32, for codes 32 to 230. A glyph
// is 8 lines from the top down, bit 7 the leftmost pixel.
#include <cstdint>
#include <span>

namespace pp {

inline constexpr std::uint16_t kFirstGlyphCode = 32;
inline constexpr std::uint16_t kLastGlyphCode = 230;
inline constexpr std::uint16_t kGlyphCount = kLastGlyphCode - kFirstGlyphCode + 1;  // 199

// The glyph at this index of FontTable; a blank glyph for an index with none.
std::span<const std::uint8_t, 8> FontGlyph(std::uint16_t glyph_index);

}  // namespace pp
