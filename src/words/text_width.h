// The width of a text in character cells, for columns laid out by what a translation measures
// rather than by bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pp {

// The characters of UTF-8 text (each takes one cell in the fonts the front ends draw with).
std::size_t TextWidth(std::string_view utf8);

// The text followed by spaces up to `width` cells (the text itself when it is as wide or wider).
std::string PadToWidth(std::string_view utf8, std::size_t width);

}  // namespace pp
