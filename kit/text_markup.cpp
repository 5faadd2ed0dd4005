/*
 * Converts between the engine's text bytes and an editable UTF-8 source, in both directions.
 * ParseTextSource splits a source at its "===" headers and hands each body to ParseTextBody, which
 * turns it into bytes line by line and remembers the source line of each byte. TextMarkup goes the
 * other way, and WriteTextSource joins its results under their names. The two directions depend on
 * each other: whatever TextMarkup writes must parse back to the same bytes, so a change to the
 * markup on one side needs its match on the other.
 */
#include "kit/text_markup.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "host/font_characters.h"
#include "kit/diagnostics.h"

namespace pp::kit {
namespace {

using host::AppendUtf8;

std::optional<char32_t> CharacterOf(std::uint8_t code) {
  return host::FontCharacter(code);
}

// Decodes one UTF-8 character at s[i], advancing i; nullopt on a malformed sequence.
std::optional<char32_t> NextUtf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int extra = 0;
  char32_t c = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    c = b0 & 0x07;
  } else {
    return std::nullopt;
  }
  // A sequence cut off by the end of the line is refused before any byte behind it is read.
  if (i + extra >= s.size()) return std::nullopt;
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (b & 0x3F);
  }
  i += extra + 1;
  return c;
}

std::string Hex(char32_t c) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string s;
  for (int shift = 12; shift >= 0; shift -= 4) s.push_back(kDigits[(c >> shift) & 15]);
  return s;
}

// The whole word must be a number: "12x" fails here and ends up as unknown markup, while "-1"
// parses and is left to the caller's range check.
bool ParseInt(std::string_view word, int& value) {
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc() && end == word.data() + word.size();
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ') ++j;
    if (j > i) words.push_back(s.substr(i, j - i));
    i = j;
  }
  return words;
}

bool ValidName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// One source line of a text into bytes; the error message without its place, *at the byte of
// the line at fault.
Status ParseLine(std::string_view line, Text& out, std::size_t* at) {
  std::size_t i = 0;
  while (i < line.size()) {
    *at = i;
    if (line[i] == '{') {
      const std::size_t close = line.find('}', i);
      if (close == std::string_view::npos) return Error{"markup '{' without its '}'"};
      const std::string_view inside = line.substr(i + 1, close - i - 1);
      const auto words = Words(inside);
      const std::string shown = "{" + std::string(inside) + "}";
      int a = 0;
      int b = 0;
      if (words.size() == 3 && words[0] == "at" && ParseInt(words[1], a) && ParseInt(words[2], b)) {
        if (a < 0 || a > 24 || b < 0 || b > 39) {
          return Error{shown + ": rows are 0 to 24 and columns 0 to 39"};
        }
        const auto code = PositionMarkup(a, b);
        out.insert(out.end(), code.begin(), code.end());
      } else if (words.size() == 2 && (words[0] == "colour" || words[0] == "color") &&
                 ParseInt(words[1], a)) {
        if (a < 0 || a > 15) return Error{shown + ": colours are 0 to 15"};
        // Index 15 cannot follow the 112 + index pattern, as that would give 127, the end of a
        // text; ColourMarkup therefore has a separate code for it.
        const auto code = ColourMarkup(a);
        out.insert(out.end(), code.begin(), code.end());
      } else if (words.size() == 1 && words[0] == "nl") {
        out.push_back(kTextNewLine);
      } else if (words.size() == 2 && words[0] == "code" && ParseInt(words[1], a)) {
        // The codes 27 and 31 are accepted without a look at what follows, because TextMarkup
        // spells out colour and position codes with unusual parameters byte by byte in this form.
        if (a < 0 || a > 255 || a == kTextEnd) {
          return Error{shown + ": a code is 0 to 255, except 127 (the end of a text)"};
        }
        out.push_back(static_cast<std::uint8_t>(a));
      } else {
        return Error{"unknown markup " + shown + " (known: {at R C}, {colour N}, {nl}, {code N})"};
      }
      i = close + 1;
      continue;
    }
    const std::size_t start = i;
    const auto c = NextUtf8(line, i);
    if (!c) return Error{"the line is not valid UTF-8"};
    const auto code = FontCodeOf(*c);
    if (!code) {
      return Error{"the font has no glyph for '" + std::string(line.substr(start, i - start)) +
                   "' (U+" + Hex(*c) + ")"};
    }
    out.push_back(*code);
  }
  return Ok();
}

}  // namespace

bool FontHasGlyph(std::uint8_t code) {
  return CharacterOf(code).has_value();
}

// Characters below 128 are their own code if that code has a glyph; others are looked up in the
// accented table, where the first match wins.
std::optional<std::uint8_t> FontCodeOf(char32_t character) {
  if (character < 128) {
    const auto code = static_cast<std::uint8_t>(character);
    if (CharacterOf(code)) return code;
    return std::nullopt;
  }
  for (const auto& [code, c] : host::kFontAccentedCodes) {
    if (c == character) return code;
  }
  return std::nullopt;
}

void ParseTextBody(std::vector<std::string_view> body, std::string_view file,
                   const std::function<int(std::size_t)>& line_of, bool columns, SourceText& text,
                   std::vector<std::string>& faults) {
  while (!body.empty() && body.back().empty()) body.pop_back();
  for (std::size_t k = 0; k < body.size(); ++k) {
    const int line = line_of(k);
    // The new line is added before a line, not after it, so the last line gets none. Its byte is
    // recorded under the line it leads into.
    if (k > 0) text.bytes.push_back(kTextNewLine);
    std::size_t at = 0;
    // A fault does not end the loop, so later lines are still parsed and report their own faults.
    if (auto s = ParseLine(body[k], text.bytes, &at); !s) {
      std::string place = std::string(file) + ":" + std::to_string(line);
      if (columns) {
        // Counts characters by leaving out UTF-8 continuation bytes: with a two-byte letter ahead
        // of the fault, the byte offset is 2 but the column is 2 as well, counted from 1.
        const auto column = 1 + std::count_if(body[k].begin(), body[k].begin() + at, [](char c) {
                              return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                            });
        place += ":" + std::to_string(column);
      }
      faults.push_back(DiagnosticLine(place, true, s.error()));
    }
    // Fills in the line number for just the bytes this line added; earlier entries stay. This
    // relies on lines and bytes having equal length on entry.
    text.lines.resize(text.bytes.size(), line);
  }
}

Result<std::vector<SourceText>> ParseTextSource(std::string_view source, std::string_view file) {
  std::vector<SourceText> texts;
  std::vector<std::string_view> body;
  auto place = [&file](int line) { return std::string(file) + ":" + std::to_string(line) + ": "; };
  // Every line's fault, at its column (in characters): one run names them all.
  std::vector<std::string> faults;
  auto finish = [&]() -> Status {
    if (texts.empty()) return Ok();
    SourceText& text = texts.back();
    ParseTextBody(
        body, file, [&](std::size_t k) { return text.line + 1 + static_cast<int>(k); }, true, text,
        faults);
    body.clear();
    return Ok();
  };
  int line_number = 0;
  std::size_t pos = 0;
  // A source that ends in a line break gets one more, empty line here; ParseTextBody drops it
  // again.
  while (pos <= source.size()) {
    std::size_t end = source.find('\n', pos);
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++line_number;
    // No space is needed after the signs: "===intro" starts the text intro, while "====" is
    // refused because "=" is not allowed in a name.
    if (line.starts_with("===")) {
      if (auto s = finish(); !s) return Error{s.error()};
      std::string_view name = line.substr(3);
      while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
      while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
      if (!ValidName(name)) {
        // Header errors return at once, without the line faults collected so far, unlike faults
        // inside a body.
        return Error{place(line_number) + "a text name is letters, digits, '-' and '_', not '" +
                     std::string(name) + "'"};
      }
      for (const auto& t : texts) {
        if (t.name == name) {
          return Error{place(line_number) + "text '" + std::string(name) +
                       "' is already named on line " + std::to_string(t.line)};
        }
      }
      texts.push_back(SourceText{std::string(name), line_number, {}, {}});
    } else if (!texts.empty()) {
      body.push_back(line);
    }
    if (end == source.size()) break;
    pos = end + 1;
  }
  if (auto s = finish(); !s) return Error{s.error()};
  if (!faults.empty()) {
    std::string joined;
    for (const std::string& f : faults) joined += (joined.empty() ? "" : "\n") + f;
    return Error{joined};
  }
  return texts;
}

std::string TextMarkup(std::span<const std::uint8_t> text) {
  std::string out;
  bool line_start = true;
  auto code = [&out](int b) { out += "{code " + std::to_string(b) + "}"; };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t b = text[i];
    if (b == kTextNewLine) {
      bool only_new_lines_follow = true;
      // New lines at the very end must be written as {nl}, since the parser drops trailing empty
      // lines. A, 13, 13 becomes "A{nl}{nl}", while A, 13, B becomes two source lines.
      for (std::size_t k = i; k < text.size(); ++k)
        only_new_lines_follow &= text[k] == kTextNewLine;
      if (only_new_lines_follow) {
        out += "{nl}";
      } else {
        out += "\n";
        line_start = true;
        continue;
      }
    } else if (b == kTextColourCode && i + 1 < text.size() && text[i + 1] >= 112 &&
               text[i + 1] < kTextEnd) {
      // Parameters 112 to 126 give colours 0 to 14. Colour 15 is stored as 71, so it takes the
      // branch for other codes and comes out as {code 27}{code 71}, which reads back to the same
      // bytes.
      out += "{colour " + std::to_string(text[i + 1] - 112) + "}";
      ++i;
    } else if (b == kTextPositionCode && i + 2 < text.size() && text[i + 1] >= 64 &&
               text[i + 1] <= 64 + 24 && text[i + 2] >= 65 && text[i + 2] <= 65 + 39) {
      out +=
          "{at " + std::to_string(text[i + 1] - 64) + " " + std::to_string(text[i + 2] - 65) + "}";
      i += 2;
    } else if (b == kTextColourCode || b == kTextPositionCode) {
      // A code with parameters no readable form names: the code and its parameters as bytes.
      const std::size_t parameters = b == kTextColourCode ? 1 : 2;
      code(b);
      // Stops at the end of the text, so a code cut short is written with the parameters it has.
      for (std::size_t k = 0; k < parameters && i + 1 < text.size(); ++k) code(text[++i]);
    } else if (line_start && b == '=' && i + 2 < text.size() && text[i + 1] == '=' &&
               text[i + 2] == '=') {
      // A line that begins with "===" would start a new text.
      code(b);
    } else if (const auto c = CharacterOf(b); c && FontCodeOf(*c) == b) {
      // The character is written only if it maps back to this very code; when two codes share a
      // character, the one FontCodeOf does not return is written as {code N}.
      AppendUtf8(out, *c);
    } else {
      code(b);
    }
    line_start = false;
  }
  return out;
}

// Needs a name for each text, at the same index. The preamble is copied as it stands, so none of
// its lines may begin with "===".
std::string WriteTextSource(std::string_view preamble, std::span<const std::string> names,
                            std::span<const Text> texts) {
  std::string out(preamble);
  if (!out.empty() && out.back() != '\n') out += "\n";
  for (std::size_t k = 0; k < texts.size(); ++k) {
    out += "=== " + names[k] + "\n";
    out += TextMarkup(texts[k]);
    out += "\n";
  }
  return out;
}

}  // namespace pp::kit
