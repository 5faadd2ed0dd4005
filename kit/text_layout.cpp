/*
 * Works out which cell each character of a text lands in by stepping a cursor through its bytes,
 * and turns such cells back into rows of plain text. LayOutText sorts the characters into drawn
 * and cut cells and notes where a line wrapped; TextPicture takes both lists and renders a range
 * of rows from them. Neither keeps state between calls.
 */
#include "kit/text_layout.h"

#include <algorithm>
#include <array>

#include "format/screen.h"
#include "format/text_file.h"
#include "host/font_characters.h"

namespace pp::kit {
namespace {

// The renderer's map from a colour code's index to the colour drawn (1, 3 and 9 are drawn as 15,
// 4 as 12).
constexpr std::array<std::uint8_t, 16> kColourMap = {0, 15, 2,  15, 12, 5,  6,  7,
                                                     8, 15, 10, 11, 12, 13, 14, 15};

}  // namespace

TextLayout LayOutText(std::span<const std::uint8_t> text) {
  TextLayout out;
  bool placed = false;
  int row = 0;
  int column = 0;
  int line_row = 0;
  int line_column = 0;
  bool wrapped = false;
  std::uint8_t colour = 15;  // each text starts in 15
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t b = text[i];
    if (b == kTextEnd) break;
    if (b == kTextColourCode) {
      if (i + 1 < text.size()) {
        const std::uint8_t c = text[i + 1];
        // A parameter below its base wraps round to a large byte (-1 becomes 255), fails the size
        // test and leaves the colour as it was.
        const auto index = static_cast<std::uint8_t>(c >= kColourCodeBase ? c - kColourCodeBase
                                                                          : c - kColourCodeBase15);
        if (index < kColourMap.size()) colour = kColourMap[index];
      }
      ++i;
    } else if (b == kTextPositionCode) {
      if (i + 2 >= text.size()) break;
      // The mask keeps the result a byte: a row parameter of 63 gives 255, not -1, and so counts
      // as past row 24.
      row = line_row = (text[i + 1] - 64) & 0xFF;
      column = line_column = (text[i + 2] - 65) & 0xFF;
      placed = true;
      wrapped = false;
      i += 2;
    } else if (b == kTextNewLine) {
      ++line_row;
      row = line_row;
      column = line_column;
      wrapped = false;
    } else if (placed) {
      const TextCell cell{row, column, b, i, colour};
      if (row >= kScreenRows) {
        // Not drawn; the column goes on as if it were, for the picture of what is lost.
        out.cut.push_back(cell);
        ++column;
        continue;
      }
      // Reached when a position code names a column of 40 or more; on a visible row such
      // characters go into neither list.
      if (column >= kScreenColumns) continue;
      if (wrapped) out.wrapped.push_back(i);
      wrapped = false;
      out.drawn.push_back(cell);
      // With {at 5 38}, ABC puts A and B in columns 38 and 39 and C at row 6, column 0. The line
      // start stays put, so a new line then goes to row 6, column 38. The flag waits for another
      // character, so a line that just fills column 39 is not listed as wrapped.
      if (++column == kScreenColumns) {
        column = 0;
        row = std::min(row + 1, static_cast<int>(kScreenRows) - 1);
        wrapped = true;
      }
    }
  }
  return out;
}

std::string TextPicture(std::span<const TextCell> cells, std::span<const TextCell> cut,
                        int first_row, int last_row) {
  std::string out;
  for (int row = first_row; row <= last_row; ++row) {
    std::array<std::uint8_t, kScreenColumns> line;
    line.fill(' ');
    bool past = false;
    for (const TextCell& c : row < kScreenRows ? cells : cut) {
      // When two cells share a place the later one wins, so the cells must come in drawing order.
      if (c.row == row && c.column >= 0 && c.column < kScreenColumns) {
        line[static_cast<std::size_t>(c.column)] = c.code;
        past = row >= kScreenRows;
      }
    }
    std::string text;
    for (std::uint8_t code : line) {
      const auto character = host::FontCharacter(code);
      if (character && *character >= 32) {
        host::AppendUtf8(text, *character);
      } else {
        text += '?';
      }
    }
    char number[8];
    std::snprintf(number, sizeof number, "%4d", row);
    out += std::string("\n") + number + " |" + text + "|" + (past ? " not shown" : "");
  }
  return out;
}

}  // namespace pp::kit
