#pragma once
// The kit's messages in the form compilers print and editors jump to:
// "FILE:LINE:COLUMN: error: text" (or "warning: "), and the "did you mean" of a misspelt name.
#include <string>
#include <string_view>
#include <vector>

#include "kit/result.h"

namespace pp::kit {

// place is "FILE:LINE:COLUMN", "FILE:LINE" (column 1) or a whole file "FILE".
std::string DiagnosticLine(std::string_view place, bool error, std::string_view message);

// A reader's message "FILE:LINE: text", "FILE:LINE:COLUMN: text" or "FILE: text" as an error
// line; a message that already is a diagnostic line is returned as it is.
std::string AsErrorLine(std::string_view message);

// The faults of one run, each a diagnostic line, in the order found.
struct ErrorList {
  std::vector<std::string> lines;
  void Add(const Status& s) {
    if (!s) Add(Error{s.error()});
  }
  void Add(const Error& e) { lines.push_back(AsErrorLine(e.message)); }
  bool empty() const { return lines.empty(); }
  // The lines, one after another.
  std::string Joined() const;
};

// The name in `known` closest to `name` when it is close enough to be a slip of the keyboard
// (an edit or two, a swapped pair), else empty.
std::string ClosestName(std::string_view name, const std::vector<std::string>& known);
// " (did you mean 'x'?)" for ClosestName's answer, or "".
std::string DidYouMean(std::string_view name, const std::vector<std::string>& known);

}  // namespace pp::kit
