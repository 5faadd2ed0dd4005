#pragma once
// The menu's font: the game's 8 x 8 letters for ASCII and, made from them, the letters of
// Latin-1 and Latin Extended-A (and the few marks the translations use: arrows, quotes, the
// ellipsis), so that the menu, the key card and the notes draw the western and central European
// languages. The game's own screen keeps the game's font.
#include <cstddef>
#include <string_view>

#include "host/text_font.h"

namespace pp::app {

// The glyph of a character; nullptr where the font has none.
const host::TextGlyph* FindMenuGlyph(char32_t code);

// The character of UTF-8 text at *at, moving *at past it; a byte that starts no whole UTF-8
// sequence is U+FFFD, and *at moves by that byte alone.
char32_t NextCharacter(std::string_view text, std::size_t* at);

}  // namespace pp::app
