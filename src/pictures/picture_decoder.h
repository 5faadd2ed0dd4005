#pragma once
// The picture decoder: a picture's two run-length streams expanded into LineBuffer as 4-bit
// colour numbers in 8-pixel column strips, 4 bytes per line, the left pixel in the high nibble.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "format/picture_bank.h"
#include "program/program.h"

namespace pp {

// A run-length stream's reading state: the ImageBank offset of its current packet and how many
// bytes that packet has yielded.
struct RunStream {
  std::size_t cursor = 0;
  std::uint16_t yielded = 0;
};

// The stream's next byte of `bank` (the loaded bank). A stream that runs past it yields 0 from
// there on. Inline: a picture reads two streams a byte at a time.
inline std::uint8_t NextRunByte(std::span<const std::uint8_t> bank, RunStream& stream) {
  while (stream.cursor + 1 < bank.size()) {
    const std::uint8_t first = bank[stream.cursor];
    if (first != 0) {
      if (stream.yielded < first) {
        ++stream.yielded;
        return bank[stream.cursor + 1];
      }
      stream.cursor += 2;
    } else {
      const std::uint8_t length = bank[stream.cursor + 1];
      if (stream.yielded < length) {
        const std::size_t at = stream.cursor + 2 + stream.yielded;
        if (at >= bank.size()) return 0;
        ++stream.yielded;
        return bank[at];
      }
      stream.cursor += std::size_t{length} + 2;
    }
    stream.yielded = 0;
  }
  return 0;
}

// The stream's next out.size() bytes, as as many NextRunByte calls give them: a run or a literal
// packet's bytes taken at once.
inline void NextRunBytes(std::span<const std::uint8_t> bank, RunStream& stream,
                         std::span<std::uint8_t> out) {
  std::size_t i = 0;
  while (i < out.size()) {
    if (stream.cursor + 1 >= bank.size()) break;
    const std::uint8_t first = bank[stream.cursor];
    if (first != 0) {
      if (stream.yielded < first) {
        const std::size_t n = std::min<std::size_t>(first - stream.yielded, out.size() - i);
        std::fill_n(out.begin() + i, n, bank[stream.cursor + 1]);
        stream.yielded = static_cast<std::uint16_t>(stream.yielded + n);
        i += n;
        continue;
      }
      stream.cursor += 2;
    } else {
      const std::uint8_t length = bank[stream.cursor + 1];
      if (stream.yielded < length) {
        const std::size_t at = stream.cursor + 2 + stream.yielded;
        // A packet cut off by the bank's end yields 0 from there on, and stays where it is.
        if (at >= bank.size()) break;
        const std::size_t n =
            std::min({std::size_t{length} - stream.yielded, out.size() - i, bank.size() - at});
        std::copy_n(bank.begin() + at, n, out.begin() + i);
        stream.yielded = static_cast<std::uint16_t>(stream.yielded + n);
        i += n;
        continue;
      }
      stream.cursor += std::size_t{length} + 2;
    }
    stream.yielded = 0;
  }
  std::fill(out.begin() + i, out.end(), std::uint8_t{0});
}

// Decodes the picture at ImageBank offset `picture` into LineBuffer and sets PictureWidth and
// PictureHeight. Returns false, leaving LineBuffer and both sizes as they were, for a damaged
// picture that can't be drawn: its header or streams outside the loaded bank, more than 40
// columns or 200 lines, or more than LineBuffer holds.
bool PictureDecoder(Program& p, std::size_t picture);

}  // namespace pp
