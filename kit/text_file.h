#pragma once
// Text files (pretext.bin, texte<N>.bin): a 5-byte header, then the texts, each ended by 127.
// Inside a text: 13 starts a new line, 27 c sets the colour, 31 r c moves to a cell, any other
// byte is a character.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "format/text_file.h"
#include "kit/file_names.h"
#include "kit/result.h"

namespace pp::kit {

enum class TextFileKind {
  kCommon,   // pretext.bin: texts 1 to 11
  kEpisode,  // texte<N>.bin: texts 12 on
};

// Bytes the engine reads behind the header.
std::size_t TextFileLimit(TextFileKind kind);
// Texts a file may hold: 11 common texts, 111 episode texts.
std::size_t TextFileMaxTexts(TextFileKind kind);

using Text = std::vector<std::uint8_t>;

struct TextFile {
  std::array<std::uint8_t, kFileHeaderBytes> header{};
  std::vector<Text> texts;  // without their end bytes
  // Bytes behind the last end byte, which name no text.
  std::vector<std::uint8_t> trailing;
};

// The colour code for colour index 0..15: 27, 112 + index, except 27, 71 for colour 15.
std::array<std::uint8_t, 2> ColourMarkup(int index);
// The position code for row 0..24, column 0..39 (31, 64 + row, 65 + column).
std::array<std::uint8_t, 3> PositionMarkup(int row, int column);

// Checks what the engine needs to find a text's end and to render it as meant: no 127 inside
// (even as a parameter, the loader would take it for an end), no code cut off by the end of the
// text, rows 0 to 24, columns 0 to 39, colour indices 0 to 15, characters 32 to 230.
Status CheckText(std::span<const std::uint8_t> text);

// Fails when a text holds a 127 or ends inside a code (it would run into the text behind it),
// or the file passes its kind's limits. Other markup is not checked (see CheckText).
Result<std::vector<std::uint8_t>> WriteTextFile(TextFileKind kind, std::span<const Text> texts);
// Splits the bytes behind the header, as far as the engine reads them, at every 127, as the
// engine's index does. Fails when the header is cut off or there are more texts than the kind
// may hold.
Result<TextFile> ReadTextFile(TextFileKind kind, std::span<const std::uint8_t> file);

}  // namespace pp::kit
