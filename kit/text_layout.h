#pragma once
// Where a text's characters land in the 40 x 25 cells, as the engine's renderer places them:
// position codes set the cursor and the line start, a new line steps down from the line start,
// a character past column 39 goes on at column 0 of the next row (row 24 stays row 24), and
// one past row 24 is not drawn. Characters before a text's first position code go where the
// text before it left the cursor, so they are not placed here.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pp::kit {

struct TextCell {
  int row = 0;
  int column = 0;
  std::uint8_t code = 0;
  std::size_t byte = 0;      // the text's byte that drew it
  std::uint8_t colour = 15;  // the colour it is drawn in, as the renderer maps the colour code
};

struct TextLayout {
  std::vector<TextCell> drawn;       // in the order drawn
  std::vector<TextCell> cut;         // past row 24, not drawn (row as the cursor had it)
  std::vector<std::size_t> wrapped;  // the bytes drawn at column 0 after running past column 39
};

TextLayout LayOutText(std::span<const std::uint8_t> text);

// The rows first to last as the screen shows these cells, a line each ("  19 |...|", the 40
// columns between the bars); rows past 24 show the cut characters, marked "not shown".
std::string TextPicture(std::span<const TextCell> cells, std::span<const TextCell> cut,
                        int first_row, int last_row);

}  // namespace pp::kit
