/*
 * Lays texts out into screen cells and compares the cells to find what a player would not see
 * properly: characters wrapped, cut, drawn in the background colour, left behind by another text
 * or hidden under a choice. CheckTextLayouts looks at each text alone and against the others in
 * its list, CheckChoiceOver at one text and the choice drawn over it. Both add to the caller's
 * findings, placed by the byte that caused them.
 */
#include "kit/text_checks.h"

#include <algorithm>
#include <optional>

#include "format/screen.h"
#include "format/text_file.h"
#include "host/font_characters.h"
#include "kit/text_layout.h"

namespace pp::kit {
namespace {

bool Cleared(const TextCell& c) {
  return c.row >= kClearedTop && c.row <= kClearedBottom && c.column >= kClearedLeft &&
         c.column <= kClearedRight;
}

// "FILE:LINE" of the byte, or the text's own place.
std::string PlaceOf(const NamedText& name, std::size_t byte) {
  // The lines list is indexed by byte, giving the source line each byte came from; a byte past its
  // end falls back to the text's place.
  if (byte < name.lines.size()) return name.file + ":" + std::to_string(name.lines[byte]);
  return name.place;
}

// The rows the cells cover, for a picture.
std::pair<int, int> RowsOf(std::span<const TextCell> cells, std::span<const TextCell> cut) {
  // Without cells these starting values come back unchanged, so first is then greater than last.
  int first = kScreenRows;
  int last = -1;
  for (const auto* list : {&cells, &cut}) {
    for (const TextCell& c : *list) {
      first = std::min(first, c.row);
      last = std::max(last, c.row);
    }
  }
  return {first, last};
}

std::string RowsPicture(const TextLayout& layout) {
  const auto [first, last] = RowsOf(layout.drawn, layout.cut);
  return TextPicture(layout.drawn, layout.cut, first,
                     std::min(last, static_cast<int>(kScreenRows)));
}

// The cells outside the cleared area on one row, left to right.
std::vector<TextCell> Uncleared(const TextLayout& layout, int row) {
  std::vector<TextCell> out;
  for (const TextCell& c : layout.drawn) {
    if (c.row == row && !Cleared(c)) out.push_back(c);
  }
  // Callers take the front and back as the leftmost and rightmost cells, so the order of drawing
  // will not do.
  std::sort(out.begin(), out.end(),
            [](const TextCell& a, const TextCell& b) { return a.column < b.column; });
  return out;
}

// The first character a text draws in colour 0, the window's background, where nobody can read
// it; the text's length when there is none.
std::size_t FirstInvisible(const Text& text) {
  int colour = -1;  // as the text before left it: not known
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t b = text[i];
    if (b == kTextColourCode && i + 1 < text.size()) {
      // The byte after the code holds the colour plus kColourCodeBase; a smaller one leaves the
      // colour unknown, and text in an unknown colour is not reported.
      colour = text[i + 1] >= kColourCodeBase ? text[i + 1] - kColourCodeBase : -1;
      ++i;
    } else if (b == kTextPositionCode) {
      // Skips the two position bytes, which are not characters; the loop's own step passes the
      // code.
      i += 2;
    } else if (colour == 0 && b > ' ' && b != kTextEnd) {
      return i;
    }
  }
  return text.size();
}

}  // namespace

// Only texts from first_own on are reported. Those before it still count as texts that may have
// been on the screen earlier.
void CheckTextLayouts(std::span<const CheckedText> texts, std::size_t first_own,
                      std::vector<Finding>& findings) {
  // All layouts are made first, in the order of texts, because the last check compares each text
  // with every other.
  std::vector<TextLayout> layouts;
  for (const CheckedText& t : texts) layouts.push_back(LayOutText(*t.bytes));
  const auto report = [&](const CheckedText& t, std::size_t byte, const std::string& message) {
    findings.push_back(Finding{false, PlaceOf(*t.name, byte), message, "text-layout"});
  };
  for (std::size_t k = first_own; k < texts.size(); ++k) {
    const CheckedText& t = texts[k];
    if (const std::size_t at = FirstInvisible(*t.bytes); at < t.bytes->size()) {
      findings.push_back(Finding{false, PlaceOf(*t.name, at),
                                 "text " + t.name->name +
                                     " draws in colour 0, the window's background, where it "
                                     "cannot be seen",
                                 "invisible-text"});
    }
    const TextLayout& layout = layouts[k];
    const std::string name = "text " + t.name->name;
    if (!layout.wrapped.empty()) {
      // The wrapped list holds byte offsets, so the drawn cell with the same offset tells which
      // row the character landed on.
      const auto cell =
          std::find_if(layout.drawn.begin(), layout.drawn.end(),
                       [&](const TextCell& c) { return c.byte == layout.wrapped.front(); });
      report(t, layout.wrapped.front(),
             name + " runs past column 39 and goes on at column 0 of row " +
                 std::to_string(cell->row) + RowsPicture(layout));
    }
    if (!layout.cut.empty()) {
      report(t, layout.cut.front().byte,
             name + " runs past row 24: " + std::to_string(layout.cut.size()) +
                 " characters are cut" + RowsPicture(layout));
    }
    for (const TextCell& c : layout.drawn) {
      // Rows above and below the cleared band are passed over, so what is left here is outside by
      // its column.
      if (c.row < kClearedTop || c.row > kClearedBottom || Cleared(c)) continue;
      report(t, c.byte,
             name + " draws at row " + std::to_string(c.row) + ", column " +
                 std::to_string(c.column) + ", outside the columns 10 to 38 that are cleared " +
                 "between texts" + (c.column < kClearedLeft ? " (over the portrait)" : "") +
                 RowsPicture(layout));
      // One finding for each text is enough; its picture shows the rest.
      break;
    }
    // A shorter text drawn where a longer one was, outside the cleared cells, keeps its tail.
    bool left_over = false;
    // Two texts are compared on a row only if their uncleared cells start at the same column. If
    // this one covers columns 2 to 6 and the other 2 to 9, columns 7 to 9 of the other stay
    // visible. The first such row and text ends the search.
    for (int row = 0; row < kScreenRows && !left_over; ++row) {
      const std::vector<TextCell> mine = Uncleared(layout, row);
      if (mine.empty()) continue;
      for (std::size_t other = 0; other < texts.size() && !left_over; ++other) {
        if (other == k) continue;
        const std::vector<TextCell> theirs = Uncleared(layouts[other], row);
        if (theirs.empty() || theirs.front().column != mine.front().column ||
            theirs.back().column <= mine.back().column) {
          continue;
        }
        std::vector<TextCell> shown = layouts[other].drawn;
        std::string tail;
        for (const TextCell& c : theirs) {
          if (c.column <= mine.back().column) continue;
          const auto character = host::FontCharacter(c.code);
          // A character without a printable equivalent appears as a question mark in the message.
          host::AppendUtf8(tail, character && *character >= 32 ? *character : U'?');
        }
        for (const TextCell& c : layout.drawn) shown.push_back(c);
        report(t, mine.front().byte,
               name + ", drawn after text " + texts[other].name->name + ", leaves '" + tail +
                   "' of it on row " + std::to_string(row) + TextPicture(shown, {}, row, row));
        left_over = true;
      }
    }
  }
}

// A cell counts as hidden when the choice draws at the same row and column, whatever the two
// characters are. The whole overlap makes a single finding, which names the first hidden cell and
// lists the hidden characters in the order the text draws them.
void CheckChoiceOver(const CheckedText& text, const CheckedText& choice, const std::string& what,
                     std::vector<Finding>& findings) {
  const TextLayout under = LayOutText(*text.bytes);
  const TextLayout over = LayOutText(*choice.bytes);
  std::string hidden;
  const TextCell* first = nullptr;
  for (const TextCell& c : under.drawn) {
    const bool covered = std::any_of(over.drawn.begin(), over.drawn.end(), [&](const TextCell& o) {
      return o.row == c.row && o.column == c.column;
    });
    if (!covered) continue;
    if (first == nullptr) first = &c;
    const auto character = host::FontCharacter(c.code);
    host::AppendUtf8(hidden, character && *character >= 32 ? *character : U'?');
  }
  if (first == nullptr) return;
  std::vector<TextCell> shown = under.drawn;
  // The choice's cells go after the text's, in the order the two are drawn.
  shown.insert(shown.end(), over.drawn.begin(), over.drawn.end());
  const auto [top, bottom] = RowsOf(shown, {});
  // The finding is placed at the choice, at the first byte it draws.
  findings.push_back(Finding{
      false, PlaceOf(*choice.name, over.drawn.empty() ? 0 : over.drawn.front().byte),
      what + " (text " + choice.name->name + ") is drawn over text " + text.name->name +
          " from row " + std::to_string(first->row) + ", column " + std::to_string(first->column) +
          ", hiding '" + hidden + "'" + TextPicture(shown, {}, top, bottom),
      "choice-over-text"});
}

}  // namespace pp::kit
