#pragma once
// One picture of a bank: width and height bytes, then PixelStream (one bit per pixel, bit 7 the
// leftmost of each 8-pixel line segment), a 2-byte separator, and ColourStream (one colour byte
// per segment). Both streams list segments column by column, each column top to bottom.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "format/picture_bank.h"
#include "kit/result.h"

namespace pp::kit {

// A picture as per-pixel colour numbers 0..15, row by row.
struct Picture {
  int columns = 0;  // width in 8-pixel columns (W8)
  int lines = 0;    // height in lines (H), a multiple of 8
  std::vector<std::uint8_t> pixels;

  int width() const { return columns * 8; }
  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width() + x]; }
  bool operator==(const Picture&) const = default;
};

// A picture of the given size in one colour.
Picture SolidPicture(int columns, int lines, std::uint8_t colour);

// Colour A (a 0 bit) = bit 7 * 8 + bits 2..0; colour B (a 1 bit) = bits 6..3.
inline std::uint8_t ColourA(std::uint8_t colour_byte) {
  return static_cast<std::uint8_t>(((colour_byte >> 4) & 8) | (colour_byte & 7));
}
inline std::uint8_t ColourB(std::uint8_t colour_byte) {
  return static_cast<std::uint8_t>((colour_byte >> 3) & 15);
}
// A and B draw on disjoint bits (7, 2..0 and 6..3), so every pair of colours 0..15 is
// encodable, in either order.
inline std::uint8_t MakeColourByte(std::uint8_t a, std::uint8_t b) {
  return static_cast<std::uint8_t>(((a & 8) << 4) | (a & 7) | ((b & 15) << 3));
}

// The per-segment bytes of a picture, in stream order.
struct PictureSegments {
  std::vector<std::uint8_t> pixel_bytes;
  std::vector<std::uint8_t> colour_bytes;
};

// Fails when the size is outside 1..40 columns and 8..200 lines (a multiple of 8), a colour is
// above 15, or an 8-pixel line segment holds more than two colours. Where a segment leaves the
// choice open, it keeps colours in the A or B place they held in the segment before, so that
// colour bytes repeat and both streams pack into long runs.
Result<PictureSegments> SplitPicture(const Picture& picture);
// The inverse of SplitPicture; both byte rows must hold columns * lines bytes.
Picture JoinPicture(int columns, int lines, std::span<const std::uint8_t> pixel_bytes,
                    std::span<const std::uint8_t> colour_bytes);

// The picture's file bytes: byte 0 is written as 0 and the separator as 0, 0 (nothing reads
// them).
Result<std::vector<std::uint8_t>> EncodePicture(const Picture& picture);

// Decodes the picture that starts at bytes[0]; bytes may run on past its end. Any size the two
// header bytes can hold is read. Fails, never reading outside bytes, when a stream runs past the
// end or PixelStream's counts do not add up exactly to the picture's segments (the engine finds
// ColourStream by that sum).
Result<Picture> DecodePicture(std::span<const std::uint8_t> bytes);
// How many bytes the picture at bytes[0] takes, up to the end of ColourStream's last packet.
Result<std::size_t> PictureSize(std::span<const std::uint8_t> bytes);

}  // namespace pp::kit
