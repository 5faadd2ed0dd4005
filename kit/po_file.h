#pragma once
// PO files, the translators' catalogues of GNU gettext: entries of a context (msgctxt), an
// original (msgid) and its translation (msgstr), with comments and flags. The reader keeps the
// line of every quoted piece, so that a fault in a translation can name the line it is on.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/result.h"

namespace pp::kit {

// A PO file the kit reads is at most this large; a story's texts take a few tens of KB.
inline constexpr std::size_t kMaxPoBytes = std::size_t{4} << 20;

struct PoEntry {
  std::vector<std::string> extracted;   // "#." lines, for the translator
  std::vector<std::string> references;  // "#:" lines, where the original comes from
  bool fuzzy = false;                   // "#, fuzzy": a guess nobody has checked
  bool has_context = false;
  std::string context;
  std::string id;
  std::string translation;
  int line = 0;  // the entry's first keyword line (msgctxt, else msgid)
  // Where each quoted piece of the translation starts in it, and its line in the file.
  std::vector<std::pair<std::size_t, int>> pieces;

  // The file's line holding translation[offset] (the msgstr line for an empty translation).
  int LineOf(std::size_t offset) const;
};

// Parses a PO file: msgctxt, msgid, msgstr, strings over several quoted lines, the escapes
// \n \t \r \" \\ \a \b \f \v and octal \NNN, comments and the fuzzy flag. Obsolete entries (#~)
// are left out, and so is the header (the entry with an empty msgid), once its charset is found
// to be UTF-8. Fails with "FILE:LINE: message" at the first fault: plural forms, which story
// texts do not have, a keyword out of order, a string not closed, an entry given twice.
Result<std::vector<PoEntry>> ParsePo(std::string_view text, std::string_view file);

// `keyword "text"` as a PO file writes it: on one line when the text has no line break before
// its end, else an empty first string and one quoted line per line of the text.
std::string PoString(std::string_view keyword, std::string_view text);

// The entry as PO lines (comments, flags, msgctxt, msgid, msgstr), ended by a blank line.
std::string WritePoEntry(const PoEntry& entry);

}  // namespace pp::kit
