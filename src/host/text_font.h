#pragma once
// A small 8 x 8 font of printable ASCII for showing text-mode screens.
#include <array>
#include <cstdint>

namespace pp::host {

using TextGlyph = std::array<std::uint8_t, 8>;

// Eight rows, top first, bit 7 the leftmost pixel; nullptr for codes without a glyph.
const TextGlyph* FindTextGlyph(std::uint8_t code);

}  // namespace pp::host
