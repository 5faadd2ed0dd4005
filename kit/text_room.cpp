/*
 * Tells how many lines and columns a text may take from each position code in it. TextRoom first
 * walks the bytes to collect the places and count the lines written from each, then measures each
 * place against the window or screen edge and the place that follows it.
 */
#include "kit/text_room.h"

#include <algorithm>

#include "format/screen.h"
#include "format/text_file.h"
#include "kit/text_checks.h"

namespace pp::kit {
namespace {

struct Place {
  int row = 0;
  int column = 0;
  int lines = 0;  // the lines the text writes characters on from here
};

std::string Count(int n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

std::vector<std::string> TextRoom(std::span<const std::uint8_t> text) {
  std::vector<Place> places;
  bool written = false;  // on the line the cursor is on
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t b = text[i];
    if (b == kTextColourCode) {
      ++i;
    } else if (b == kTextPositionCode && i + 2 < text.size()) {
      places.push_back(Place{text[i + 1] - kPositionRowBase, text[i + 2] - kPositionColumnBase, 0});
      written = false;
      i += 2;
    } else if (b == kTextNewLine) {
      // An empty line is not counted; a line counts once, at its first character.
      written = false;
    } else if (!places.empty() && !written) {
      ++places.back().lines;
      written = true;
    }
  }
  if (places.empty()) {
    return {"drawn where the text before it ended; lines of up to " +
            std::to_string(kScreenColumns) + " characters"};
  }
  std::vector<std::string> room;
  for (std::size_t k = 0; k < places.size(); ++k) {
    const Place& p = places[k];
    // Inside the text window a text stays in its cleared cells; elsewhere it has the screen.
    const bool window = p.row >= kClearedTop && p.row <= kClearedBottom &&
                        p.column >= kClearedLeft && p.column <= kClearedRight;
    int bottom = window ? kClearedBottom : kScreenRows - 1;
    const int right = window ? kClearedRight : kScreenColumns - 1;
    // Just the next place in the text's order is looked at, and it limits this one only if it lies
    // lower. From {at 18 10} with {at 23 10} next, bottom drops from 23 to 22, which gives 5 lines
    // of 29 characters.
    if (k + 1 < places.size() && places[k + 1].row > p.row) {
      bottom = std::min(bottom, places[k + 1].row - 1);
    }
    // A place below the last usable row still reports one line, not zero or fewer.
    const int rows = std::max(bottom - p.row + 1, 1);
    room.push_back("{at " + std::to_string(p.row) + " " + std::to_string(p.column) +
                   "}: " + Count(rows, "line") + " of " + std::to_string(right - p.column + 1) +
                   " characters (the original: " + std::to_string(p.lines) + ")");
  }
  return room;
}

}  // namespace pp::kit
