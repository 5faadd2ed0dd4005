/*
 * Converts between lists of texts and the bytes of a text file, and builds and checks the control
 * codes inside a text. CheckStructure holds the rules that keep texts apart. WriteTextFile demands
 * just these, while CheckText runs them first and then tests the values, relying on them to read
 * parameters without bounds checks. ReadTextFile goes the other way and checks sizes and counts,
 * not markup.
 */
#include "kit/text_file.h"

#include <algorithm>
#include <string>

#include "kit/file_names.h"

namespace pp::kit {
namespace {

// Bytes of parameters behind a code byte.
std::size_t ParameterCount(std::uint8_t b) {
  // LayOutText and CheckText step over the same numbers of bytes; all three have to agree, or
  // parameters would be taken for characters.
  if (b == kTextColourCode) return 1;
  if (b == kTextPositionCode) return 2;
  return 0;
}

// The engine's colour index: c - 112 from 112 on, else c - 56, in 8 bits.
int ColourIndex(std::uint8_t c) {
  // A byte below 56 wraps round, 55 giving 255, so one test for more than 15 catches it. 71 gives
  // 15 and 112 gives 0.
  return c >= kColourCodeBase ? c - kColourCodeBase
                              : static_cast<std::uint8_t>(c - kColourCodeBase15);
}

Status CheckStructure(std::span<const std::uint8_t> text) {
  // The loader ends a text at any 127, a code's parameter included.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == kTextEnd) {
      return Error{"byte " + std::to_string(i) + " is 127, which the loader takes as an end"};
    }
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t parameters = ParameterCount(text[i]);
    // The last parameter sits at i + parameters and must lie inside the text: a position code at
    // byte 0 needs a text of at least three bytes.
    if (i + parameters >= text.size() && parameters != 0) {
      return Error{"code at byte " + std::to_string(i) + " is cut off by the end of the text"};
    }
    // Stepping over the parameters keeps one whose value is 27 or 31 from being read as a new
    // code.
    i += parameters;
  }
  return Ok();
}

}  // namespace

std::size_t TextFileLimit(TextFileKind kind) {
  return kind == TextFileKind::kCommon ? kCommonTextBytes : kEpisodeTextBytes;
}
std::size_t TextFileMaxTexts(TextFileKind kind) {
  return static_cast<std::size_t>(kind == TextFileKind::kCommon ? kCommonTextCount
                                                                : kMaxEpisodeTexts);
}

std::array<std::uint8_t, 2> ColourMarkup(int index) {
  // 112 + 15 would be the text's end byte, so colour 15 takes the other form, 56 + 15.
  const int code = index == 15 ? kColourCodeBase15 + index : kColourCodeBase + index;
  return {kTextColourCode, static_cast<std::uint8_t>(code)};
}
std::array<std::uint8_t, 3> PositionMarkup(int row, int column) {
  // The caller keeps row and column in range; then neither byte can become 127, as row 24 gives 88
  // and column 39 gives 104.
  return {kTextPositionCode, static_cast<std::uint8_t>(kPositionRowBase + row),
          static_cast<std::uint8_t>(kPositionColumnBase + column)};
}

Status CheckText(std::span<const std::uint8_t> text) {
  if (auto s = CheckStructure(text); !s) return s;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t b = text[i];
    const std::string at = " at byte " + std::to_string(i);
    if (b == kTextColourCode) {
      const int index = ColourIndex(text[++i]);
      if (index > 15) return Error{"colour code" + at + " names no colour"};
    } else if (b == kTextPositionCode) {
      // Cutting the difference to 8 bits turns a byte that is too small into a large number, 63
      // into row 255, so testing the upper bounds is enough.
      const int row = static_cast<std::uint8_t>(text[i + 1] - 64);
      const int column = static_cast<std::uint8_t>(text[i + 2] - 65);
      i += 2;
      if (row > 24 || column > 39) return Error{"position code" + at + " is off the screen"};
    } else if (b != kTextNewLine && (b < 32 || b > 230)) {
      return Error{"byte " + std::to_string(b) + at + " has no glyph"};
    }
  }
  return Ok();
}

Result<std::vector<std::uint8_t>> WriteTextFile(TextFileKind kind, std::span<const Text> texts) {
  if (texts.size() > TextFileMaxTexts(kind)) {
    return Error{std::to_string(texts.size()) + " texts; the file holds at most " +
                 std::to_string(TextFileMaxTexts(kind))};
  }
  // The header is written as zeros; one that ReadTextFile returned is not carried over.
  std::vector<std::uint8_t> out(kFileHeaderBytes, 0);
  for (std::size_t n = 0; n < texts.size(); ++n) {
    if (auto s = CheckStructure(texts[n]); !s) {
      return Error{"text " + std::to_string(n + 1) + ": " + s.error()};
    }
    out.insert(out.end(), texts[n].begin(), texts[n].end());
    out.push_back(kTextEnd);
  }
  // End bytes count towards the limit and the header does not: two texts of 10 bytes take 22.
  if (out.size() - kFileHeaderBytes > TextFileLimit(kind)) {
    return Error{"texts take " + std::to_string(out.size() - kFileHeaderBytes) +
                 " bytes; the engine reads " + std::to_string(TextFileLimit(kind))};
  }
  return out;
}

Result<TextFile> ReadTextFile(TextFileKind kind, std::span<const std::uint8_t> file) {
  if (file.size() < kFileHeaderBytes) return Error{"text file header cut off"};
  TextFile result;
  std::copy_n(file.begin(), kFileHeaderBytes, result.header.begin());
  // Bytes past the kind's limit are dropped before the split, so a text whose end byte lies beyond
  // it ends up in trailing.
  const auto body =
      file.subspan(kFileHeaderBytes, std::min(file.size() - kFileHeaderBytes, TextFileLimit(kind)));
  auto start = body.begin();
  for (auto it = body.begin(); it != body.end(); ++it) {
    if (*it == kTextEnd) {
      // Two end bytes in a row give an empty text, which keeps the numbering of those behind it. A
      // body of 65, 127, 127, 66 gives a text of one byte, an empty one, and 66 as trailing.
      result.texts.emplace_back(start, it);
      start = it + 1;
    }
  }
  result.trailing.assign(start, body.end());
  // The engine's TextIndex has no room for more.
  if (result.texts.size() > TextFileMaxTexts(kind)) {
    return Error{"text file holds " + std::to_string(result.texts.size()) + " texts; at most " +
                 std::to_string(TextFileMaxTexts(kind)) + " can be indexed"};
  }
  return result;
}

}  // namespace pp::kit
