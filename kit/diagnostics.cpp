/*
 * Puts fault messages into one diagnostic form and finds the known name nearest to a misspelt one.
 * Both line makers split the place off the front of a text with the same parser and print it
 * through the same formatter, so places come out alike. The name search stands apart: it takes the
 * edit distance to each known name and words the best one as a hint.
 */
#include "kit/diagnostics.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace pp::kit {
namespace {

struct Place {
  std::string file;
  int line = 0;          // 0: the whole file
  int column = 0;        // 0: not known
  std::size_t rest = 0;  // where the text after the place starts
};

// The number at text[at...], if any digits stand there.
std::optional<int> NumberAt(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  // At most nine digits are taken, so stoi cannot overflow an int; further digits stay unread. The
  // position moves only past digits, and stays put when there are none.
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - start < 9) {
    ++at;
  }
  if (at == start) return std::nullopt;
  return std::stoi(std::string(text.substr(start, at - start)));
}

// "FILE[:LINE[:COLUMN]]" at the start of text, ended by ": " or by the end of text.
std::optional<Place> ParsePlace(std::string_view text) {
  Place p;
  std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    p.file = std::string(text);
    p.rest = text.size();
    return p;
  }
  // A space before the first colon marks prose, such as "bad key: x", and not a file. A file name
  // with a space is therefore not taken as a place either.
  if (colon == 0 || text.substr(0, colon).find(' ') != std::string_view::npos) return std::nullopt;
  p.file = std::string(text.substr(0, colon));
  std::size_t at = colon + 1;
  if (auto line = NumberAt(text, at)) {
    p.line = *line;
    // The second colon belongs to a column only if digits follow. In "f:12: text" none do, so the
    // position stays on that colon, which is skipped below with the space, and rest points at
    // "text".
    if (at < text.size() && text[at] == ':') {
      std::size_t after = at + 1;
      if (auto column = NumberAt(text, after)) {
        p.column = *column;
        at = after;
      }
    }
    if (at < text.size() && text[at] == ':') ++at;
  }
  if (at < text.size() && text[at] == ' ') ++at;
  p.rest = at;
  return p;
}

// An unknown column is printed as 1, so "f:12" becomes "f:12:1"; without a line the file stands
// alone.
std::string PlaceText(const Place& p) {
  if (p.line == 0) return p.file;
  return p.file + ":" + std::to_string(p.line) + ":" + std::to_string(std::max(p.column, 1));
}

// Edits that turn a into b: insertions, deletions, changes, and swaps of neighbours.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  // d[i][j] is the distance between the first i characters of a and the first j of b. Row 0 and
  // column 0 are pure insertions and deletions, and the answer ends up in the last cell.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      // Two swapped neighbours cost one edit where two changes would cost two: "naem" is 1 away
      // from "name".
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::string DiagnosticLine(std::string_view place, bool error, std::string_view message) {
  const std::optional<Place> p = ParsePlace(place);
  const std::string where = p ? PlaceText(*p) : std::string(place);
  return where + (error ? ": error: " : ": warning: ") + std::string(message);
}

std::string AsErrorLine(std::string_view message) {
  std::optional<Place> p = ParsePlace(message);
  // A message without a colon parses as one long file name with nothing after it, so "out of
  // memory" must be caught here and becomes "error: out of memory".
  if (!p || p->rest >= message.size() || message.find(": ") == std::string_view::npos) {
    return "error: " + std::string(message);
  }
  const std::string_view text = message.substr(p->rest);
  // A place followed by a severity is already a diagnostic line. Returning it untouched keeps a
  // warning a warning and avoids a second "error: ".
  if (text.starts_with("error: ") || text.starts_with("warning: ")) return std::string(message);
  return PlaceText(*p) + ": error: " + std::string(text);
}

std::string ErrorList::Joined() const {
  std::string out;
  for (const std::string& line : lines) out += (out.empty() ? "" : "\n") + line;
  return out;
}

std::string ClosestName(std::string_view name, const std::vector<std::string>& known) {
  std::string best;
  // Has no meaning while best is empty, which is why the test below looks at best first.
  std::size_t best_distance = 0;
  // One slip in a short name, two in a longer one; never a guess as long as the name itself.
  const std::size_t allowed = name.size() <= 4 ? 1 : 2;
  for (const std::string& k : known) {
    if (k == name) continue;
    const std::size_t distance = EditDistance(name, k);
    // The second test matters for very short names: "x" and "y" are one edit apart, within the
    // allowance, but share nothing. "ab" and "ac" pass with distance 1 against length 2.
    if (distance > allowed || distance >= std::max(name.size(), k.size())) continue;
    // Strictly less, so among equally close names the first in `known` is kept.
    if (best.empty() || distance < best_distance) {
      best = k;
      best_distance = distance;
    }
  }
  return best;
}

std::string DidYouMean(std::string_view name, const std::vector<std::string>& known) {
  const std::string closest = ClosestName(name, known);
  return closest.empty() ? "" : " (did you mean '" + closest + "'?)";
}

}  // namespace pp::kit
