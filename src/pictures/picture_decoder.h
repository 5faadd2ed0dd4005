#pragma once
// The picture decoder: a picture's two run-length streams expanded into LineBuffer as 4-bit
// colour numbers in 8-pixel column strips, 4 bytes per line, the left pixel in the high nibble.
#include <cstddef>
#include <cstdint>

#include "format/picture_bank.h"
#include "program/program.h"

namespace pp {

// A run-length stream's reading state: the ImageBank offset of its current packet and how many
// bytes that packet has yielded.
struct RunStream {
  std::size_t cursor = 0;
  std::uint16_t yielded = 0;
};

// The stream's next byte. A stream that runs past the loaded bank yields 0 from there on.
std::uint8_t NextRunByte(const Program& p, RunStream& stream);

// Decodes the picture at ImageBank offset `picture` into LineBuffer and sets PictureWidth and
// PictureHeight. Returns false, leaving LineBuffer and both sizes as they were, for a damaged
// picture that can't be drawn: its header or streams outside the loaded bank, more than 40
// columns or 200 lines, or more than LineBuffer holds.
bool PictureDecoder(Program& p, std::size_t picture);

}  // namespace pp
