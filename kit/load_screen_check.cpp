#include "kit/load_screen_check.h"

#include <algorithm>
#include <set>

#include "host/font_characters.h"
#include "kit/text_layout.h"

namespace pp::kit {
namespace {

// A blank drawn in colour 15 looks as the cleared window does on every adapter; any other cell
// shows (on the CGA and the Hercules card a blank in another colour is a white cell).
bool Shows(const TextCell& c) {
  return c.code != ' ' || c.colour != 15;
}

}  // namespace

void CheckLoadScreens(const CheckedText& opening, std::span<const StateText> texts,
                      std::vector<Finding>& findings) {
  const TextLayout under = LayOutText(*opening.bytes);
  std::set<const Text*> done;
  for (const StateText& s : texts) {
    if (!done.insert(s.text.bytes).second) continue;
    const TextLayout over = LayOutText(*s.text.bytes);
    std::set<std::pair<int, int>> covered;
    for (const TextCell& c : over.drawn) covered.insert({c.row, c.column});
    std::vector<TextCell> left;
    for (const TextCell& c : under.drawn) {
      if (Shows(c) && !covered.contains({c.row, c.column})) left.push_back(c);
    }
    if (left.empty()) continue;
    std::sort(left.begin(), left.end(), [](const TextCell& a, const TextCell& b) {
      return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    // Row by row, the letters left as they stand, ".." where the story text covers some between.
    std::string shown_left;
    int rows = 0;
    for (std::size_t i = 0; i < left.size(); ++i) {
      if (i > 0 && left[i].row != left[i - 1].row) {
        shown_left += " / ";
      } else if (i > 0) {
        bool hidden = false;
        for (int column = left[i - 1].column + 1; column < left[i].column; ++column) {
          hidden = hidden || covered.contains({left[i].row, column});
        }
        shown_left +=
            hidden ? ".."
                   : std::string(static_cast<std::size_t>(left[i].column - left[i - 1].column - 1),
                                 ' ');
      }
      if (i == 0 || left[i].row != left[i - 1].row) ++rows;
      const auto character = host::FontCharacter(left[i].code);
      host::AppendUtf8(shown_left, character && *character >= 32 ? *character : U'?');
    }
    std::vector<TextCell> window = under.drawn;
    window.insert(window.end(), over.drawn.begin(), over.drawn.end());
    int top = left.front().row;
    int bottom = left.back().row;
    for (const TextCell& c : window) {
      top = std::min(top, c.row);
      bottom = std::max(bottom, c.row);
    }
    findings.push_back(Finding{
        false, s.text.name->place,
        "text " + s.text.name->name + " (state " + s.state + "), drawn over the opening text " +
            opening.name->name + " when a saved game of another episode is loaded, leaves '" +
            shown_left + "' of it on " + std::to_string(rows) + (rows == 1 ? " row" : " rows") +
            TextPicture(window, {}, top, bottom),
        "mixed-after-load"});
  }
}

}  // namespace pp::kit
