/*
 * Reads PO text into entries and writes entries back as PO text. The parser goes line by line,
 * filling one pending entry and remembering which field a bare quoted line continues. A blank
 * line, a comment or new keyword after a translation, or the end of the text closes that entry,
 * which is then checked for completeness and duplicates before it is kept. Writing escapes what
 * the reader unescapes, so control characters, quotes and line breaks survive the round trip.
 */
#include "kit/po_file.h"

#include <algorithm>
#include <set>

namespace pp::kit {
namespace {

// Strips spaces and tabs but no line ends; the result is a view into the caller's text and lives
// no longer than it.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Changes ASCII letters alone, so the bytes of multi-byte UTF-8 characters pass through untouched
// whatever the locale.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The contents of one quoted string, `"..."` and nothing but blanks around it; the fault
// otherwise.
Result<std::string> Unquoted(std::string_view s) {
  s = Trimmed(s);
  // The size test matters for a lone quote, which is both front and back and would otherwise pass
  // as a whole string.
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') {
    return Error{"a string is written in double quotes, \"...\""};
  }
  s = s.substr(1, s.size() - 2);
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    // Escaped quotes never get here, because the escape branch consumes the backslash and the
    // character after it together.
    if (c == '"') return Error{"a '\"' inside a string is written \\\""};
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    if (i + 1 >= s.size()) return Error{"the string ends inside an escape '\\'"};
    const char e = s[++i];
    switch (e) {
      case 'n':
        out.push_back('\n');
        break;
      case 't':
        out.push_back('\t');
        break;
      case 'r':
        out.push_back('\r');
        break;
      case 'a':
        out.push_back('\a');
        break;
      case 'b':
        out.push_back('\b');
        break;
      case 'f':
        out.push_back('\f');
        break;
      case 'v':
        out.push_back('\v');
        break;
      case '"':
        out.push_back('"');
        break;
      case '\\':
        out.push_back('\\');
        break;
      default: {
        if (e < '0' || e > '7') {
          return Error{"unknown escape '\\" + std::string(1, e) +
                       "' (known: \\n \\t \\r \\\" \\\\ \\a \\b \\f \\v and octal \\NNN)"};
        }
        int value = 0;
        std::size_t k = i;
        // Takes one to three octal digits: \101 goes 1, 8, 65 and gives 'A', while \12x stops at x
        // with 10. Three digits can reach 511, hence the check against a byte's range.
        for (; k < s.size() && k < i + 3 && s[k] >= '0' && s[k] <= '7'; ++k) {
          value = value * 8 + (s[k] - '0');
        }
        if (value > 255) return Error{"an octal escape is at most \\377"};
        out.push_back(static_cast<char>(value));
        // Leaves i on the last digit used, since the loop's own ++i then moves to the next
        // character.
        i = k - 1;
      }
    }
  }
  return out;
}

enum class Field { kNone, kContext, kId, kTranslation };

// An entry as it is read, with which of its keywords were seen.
struct Reading {
  PoEntry entry;
  bool seen_id = false;
  bool seen_translation = false;
  // Comments and flags alone do not start an entry, so a comment block followed by a blank line is
  // dropped without an error.
  bool started() const { return entry.has_context || seen_id || seen_translation; }
};

}  // namespace

int PoEntry::LineOf(std::size_t offset) const {
  int found = pieces.empty() ? line : pieces.front().second;
  for (const auto& [start, piece_line] : pieces) {
    if (start > offset) break;
    found = piece_line;
  }
  return found;
}

Result<std::vector<PoEntry>> ParsePo(std::string_view text, std::string_view file) {
  if (text.size() > kMaxPoBytes) {
    return Error{std::string(file) + ": larger than the " + std::to_string(kMaxPoBytes >> 20) +
                 " MB a PO file of a story may be"};
  }
  std::vector<PoEntry> entries;
  std::set<std::pair<std::string, std::string>> keys;  // (context, id) of the entries so far
  Reading reading;
  Field field = Field::kNone;
  int line_number = 0;
  const auto at = [&](int line, const std::string& message) {
    return Error{std::string(file) + ":" + std::to_string(line) + ": " + message};
  };
  // Ends the entry being read, if there is one.
  const auto finish = [&]() -> Status {
    // The pending state is taken and reset before any check, so the next entry starts with no
    // flags, comments or field left over.
    Reading done = std::move(reading);
    reading = Reading{};
    field = Field::kNone;
    if (!done.started()) return Ok();
    PoEntry& e = done.entry;
    if (!done.seen_id) return at(e.line, "the entry has no msgid");
    if (!done.seen_translation) return at(e.line, "the entry has no msgstr");
    // The \x01 prefix keeps an empty msgctxt apart from none at all, as the two are different
    // keys. The header passes through here too, so a second one is reported as a duplicate.
    if (!keys.insert({e.has_context ? "\x01" + e.context : "", e.id}).second) {
      return at(e.line, "this msgctxt and msgid are given twice");
    }
    if (!e.has_context && e.id.empty()) {
      // The header names the file's charset; the kit reads UTF-8 only.
      const std::string header = Lower(e.translation);
      const std::size_t charset = header.find("charset=");
      if (charset != std::string::npos) {
        // Skips the 8 characters of "charset=" and cuts at a space, line break or semicolon. A
        // header naming no charset is accepted, and ASCII passes because it is a subset of UTF-8.
        std::string name = header.substr(charset + 8);
        name = name.substr(0, name.find_first_of(" \n;"));
        if (name != "utf-8" && name != "utf8" && name != "ascii" && name != "us-ascii") {
          return at(e.line, "the file's charset is " + name + "; the kit reads UTF-8 PO files");
        }
      }
      return Ok();
    }
    entries.push_back(std::move(e));
    return Ok();
  };
  std::size_t pos = 0;
  // With <=, a text ending in a line break yields one last empty line, and an empty text is read
  // as a single blank line. The break at the bottom keeps pos from passing the end.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++line_number;
    const std::string_view trimmed = Trimmed(line);
    if (trimmed.empty()) {
      if (auto s = finish(); !s) return Error{s.error()};
    } else if (trimmed.front() == '#') {
      // A comment after a translation belongs to the next entry.
      if (reading.seen_translation) {
        if (auto s = finish(); !s) return Error{s.error()};
      }
      const std::string_view rest = trimmed.size() > 2 ? Trimmed(trimmed.substr(2)) : "";
      const char kind = trimmed.size() > 1 ? trimmed[1] : ' ';
      if (kind == '.') {
        reading.entry.extracted.emplace_back(rest);
      } else if (kind == ':') {
        reading.entry.references.emplace_back(rest);
      } else if (kind == ',') {
        std::string_view flags = rest;
        while (!flags.empty()) {
          // With no comma left, npos is clamped to the size, so the last flag is read whole and
          // the list empties. "c-format, fuzzy" is cut at 8, then " fuzzy" is trimmed and matched.
          const std::size_t comma = std::min(flags.find(','), flags.size());
          if (Trimmed(flags.substr(0, comma)) == "fuzzy") reading.entry.fuzzy = true;
          flags.remove_prefix(std::min(comma + 1, flags.size()));
        }
      }
      // "#~" (obsolete), "#|" (the previous original) and "# " (the translator's) are skipped.
    } else if (trimmed.front() == '"') {
      // The field is cleared whenever an entry is closed, so a quoted line after a blank line, or
      // after a comment following msgstr, is an error rather than a continuation.
      if (field == Field::kNone) return at(line_number, "a string with no keyword before it");
      auto piece = Unquoted(trimmed);
      if (!piece) return at(line_number, piece.error());
      PoEntry& e = reading.entry;
      if (field == Field::kContext) e.context += *piece;
      if (field == Field::kId) e.id += *piece;
      if (field == Field::kTranslation) {
        // Must come before the append, while the translation's size is still the offset where this
        // piece will start.
        e.pieces.emplace_back(e.translation.size(), line_number);
        e.translation += *piece;
      }
    } else {
      const std::size_t space = std::min(trimmed.find_first_of(" \t"), trimmed.size());
      const std::string_view keyword = trimmed.substr(0, space);
      const std::string_view rest = trimmed.substr(space);
      if (keyword == "msgid_plural" || keyword.starts_with("msgstr[")) {
        return at(line_number, "plural forms are not used in a story's texts");
      }
      if (keyword != "msgctxt" && keyword != "msgid" && keyword != "msgstr") {
        return at(line_number,
                  "unknown keyword '" + std::string(keyword) + "' (known: msgctxt, msgid, msgstr)");
      }
      // Lets entries follow one another without a blank line. msgstr is left out so that a
      // repeated one reaches its own error below.
      if (keyword != "msgstr" && reading.seen_translation) {
        if (auto s = finish(); !s) return Error{s.error()};
      }
      PoEntry& e = reading.entry;
      auto value = Unquoted(rest);
      if (!value) return at(line_number, value.error());
      if (keyword == "msgctxt") {
        if (e.has_context || reading.seen_id) return at(line_number, "msgctxt comes first");
        e.has_context = true;
        e.line = line_number;
        e.context = *value;
        field = Field::kContext;
      } else if (keyword == "msgid") {
        if (reading.seen_id) return at(line_number, "a second msgid in one entry");
        // With a context, the entry's line stays that of its msgctxt.
        if (!e.has_context) e.line = line_number;
        reading.seen_id = true;
        e.id = *value;
        field = Field::kId;
      } else {
        if (!reading.seen_id) return at(line_number, "msgstr before its msgid");
        if (reading.seen_translation) return at(line_number, "a second msgstr in one entry");
        reading.seen_translation = true;
        // Recorded even when the first string is empty, so a parsed translation has a piece at
        // offset 0 for LineOf to start from.
        e.pieces.emplace_back(0, line_number);
        e.translation = *value;
        field = Field::kTranslation;
      }
    }
    if (end == text.size()) break;
    pos = end + 1;
  }
  // Closes an entry whose last line has no line break after it; if a blank line already did so,
  // this does nothing.
  if (auto s = finish(); !s) return Error{s.error()};
  return entries;
}

namespace {

std::string Escaped(std::string_view s) {
  static constexpr char kOctal[] = "01234567";
  std::string out;
  for (const char c : s) {
    // As unsigned, bytes of 0x80 and up compare above 0x20, so UTF-8 text is written as it is
    // instead of as octal.
    const auto b = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (b < 0x20 || b == 0x7F) {
      // Writes all three digits so that a digit following in the text is not read as part of the
      // escape: 0x1B becomes \033.
      out += '\\';
      out += kOctal[(b >> 6) & 7];
      out += kOctal[(b >> 3) & 7];
      out += kOctal[b & 7];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string PoString(std::string_view keyword, std::string_view text) {
  std::string out(keyword);
  const std::size_t first_break = text.find('\n');
  if (first_break == std::string_view::npos || first_break + 1 == text.size()) {
    return out + " \"" + Escaped(text) + "\"\n";
  }
  out += " \"\"\n";
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Each piece keeps its line break, and the clamp makes the last piece end at the text's end:
    // "a\nb" gives "a\n" up to 2, then "b" up to 3.
    const std::size_t end = std::min(text.find('\n', pos), text.size() - 1) + 1;
    out += "\"" + Escaped(text.substr(pos, end - pos)) + "\"\n";
    pos = end;
  }
  return out;
}

// Comments go before the keywords, since ParsePo gives a comment after msgstr to the next entry.
// An empty context is still written when has_context is set, which keeps the entry's key the same
// on reading back.
std::string WritePoEntry(const PoEntry& entry) {
  std::string out;
  for (const std::string& c : entry.extracted) out += "#. " + c + "\n";
  for (const std::string& r : entry.references) out += "#: " + r + "\n";
  if (entry.fuzzy) out += "#, fuzzy\n";
  if (entry.has_context) out += PoString("msgctxt", entry.context);
  out += PoString("msgid", entry.id);
  out += PoString("msgstr", entry.translation);
  return out + "\n";
}

}  // namespace pp::kit
