#pragma once
// The readable text source: "=== NAME" starts a text, line breaks are new lines, and {at R C},
// {colour N}, {nl} and {code N} stand for the markup codes; characters are UTF-8, mapped to the
// font's codes.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/result.h"
#include "kit/text_file.h"

namespace pp::kit {

// True for the character codes that have a glyph in the game's font.
bool FontHasGlyph(std::uint8_t code);
// The font code of a Unicode character, when the font has a glyph for it.
std::optional<std::uint8_t> FontCodeOf(char32_t character);

struct SourceText {
  std::string name;
  int line = 0;  // the line of its "===" header
  Text bytes;
  std::vector<int> lines;  // the source line of each byte
};

// One text's body, the lines between its header and the next, into text.bytes and text.lines
// (trailing empty lines dropped); line_of(k) is the file's line of body[k]. Each line's fault is
// one diagnostic line in faults, at its column when `columns` (the lines stand as written).
void ParseTextBody(std::vector<std::string_view> body, std::string_view file,
                   const std::function<int(std::size_t)>& line_of, bool columns, SourceText& text,
                   std::vector<std::string>& faults);

// Parses a text source; errors read "FILE:LINE: ...".
Result<std::vector<SourceText>> ParseTextSource(std::string_view source, std::string_view file);

// The markup of one text, as ParseTextSource reads it back to the same bytes (codes without a
// readable form are written as {code N}).
std::string TextMarkup(std::span<const std::uint8_t> text);
// A whole text source: the preamble as comment lines, then each text under its name.
std::string WriteTextSource(std::string_view preamble, std::span<const std::string> names,
                            std::span<const Text> texts);

}  // namespace pp::kit
