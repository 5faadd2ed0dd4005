/*
 * Converts pictures between colour numbers per pixel and the packed bytes of a bank. Encoding runs
 * SplitPicture, packs its two byte rows separately and joins them behind the header. Decoding runs
 * Locate, which finds and unpacks both streams, then JoinPicture. PictureSize uses Locate as well,
 * so it accepts and refuses the same bytes as DecodePicture. Segments go column by column while
 * Picture holds its pixels row by row, so both directions reorder as they go.
 */
#include "kit/picture.h"

#include <string>

#include "kit/run_length.h"

namespace pp::kit {
namespace {

std::string Where(int column, int line) {
  return "column " + std::to_string(column) + ", line " + std::to_string(line);
}

// Chooses the colour byte for a segment of colours {c, d} (c == d for one colour), given the
// colour byte of the segment before it (above 255: none).
std::uint8_t ChooseColourByte(std::uint8_t c, std::uint8_t d, unsigned previous) {
  if (previous <= 0xFF) {
    const auto prev = static_cast<std::uint8_t>(previous);
    const std::uint8_t pa = ColourA(prev);
    const std::uint8_t pb = ColourB(prev);
    // The previous byte already names every colour of this segment.
    if ((c == pa || c == pb) && (d == pa || d == pb)) return prev;
    // Keep a shared colour where it was, so its pixels keep their bit value.
    if (c == pa || d == pb) return MakeColourByte(c, d);
    // With A = 1 and B = 2 before, a segment of 2 and 5 gives A = 5 and B = 2: the 2 stays in the
    // B place and its pixels stay 1 bits.
    if (d == pa || c == pb) return MakeColourByte(d, c);
  }
  // Nothing is shared, so the lower colour becomes A. The same pair then gives the same byte
  // whichever colour comes first in the segment.
  return c <= d ? MakeColourByte(c, d) : MakeColourByte(d, c);
}

struct Layout {
  int columns = 0;
  int lines = 0;
  std::span<const std::uint8_t> pixel_bytes;
  RunLengthDecode pixels;
  RunLengthDecode colours;
  // Bytes from the start of the header to the end of ColourStream.
  std::size_t size = 0;
};

Result<Layout> Locate(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kPictureHeaderBytes) {
    return Error{"picture header cut off after " + std::to_string(bytes.size()) + " bytes"};
  }
  Layout layout;
  // The header stores each size less one, the height in units of 8 lines: bytes 39 and 24 mean 40
  // columns and 200 lines. A size of zero therefore cannot occur.
  layout.columns = bytes[kPictureColumnsByte] + 1;
  layout.lines = 8 * (bytes[kPictureRowsByte] + 1);
  const std::size_t segments = static_cast<std::size_t>(layout.columns) * layout.lines;
  auto pixels = DecodeRunLength(bytes.subspan(kPictureHeaderBytes), segments);
  if (!pixels) return Error{"PixelStream: " + pixels.error()};
  if (pixels->excess != 0) {
    return Error{"PixelStream's counts pass the picture's " + std::to_string(segments) +
                 " segments by " + std::to_string(pixels->excess)};
  }
  const std::size_t colour_start =
      kPictureHeaderBytes + pixels->stream_size + kPictureSeparatorBytes;
  // Must precede the subspan, which may not start past the end. Starting exactly at the end passes
  // and hands DecodeRunLength an empty range.
  if (colour_start > bytes.size()) return Error{"picture ends inside the separator"};
  auto colours = DecodeRunLength(bytes.subspan(colour_start), segments);
  if (!colours) return Error{"ColourStream: " + colours.error()};
  layout.size = colour_start + colours->stream_size;
  layout.pixels = std::move(pixels.value());
  layout.colours = std::move(colours.value());
  return layout;
}

}  // namespace

Picture SolidPicture(int columns, int lines, std::uint8_t colour) {
  Picture p;
  p.columns = columns;
  p.lines = lines;
  p.pixels.assign(static_cast<std::size_t>(columns) * 8 * lines, colour);
  return p;
}

Result<PictureSegments> SplitPicture(const Picture& picture) {
  const int columns = picture.columns;
  const int lines = picture.lines;
  if (columns < 1 || columns > kMaxPictureColumns) {
    return Error{"picture is " + std::to_string(columns) + " columns wide; 1 to " +
                 std::to_string(kMaxPictureColumns) + " can be drawn"};
  }
  if (lines < 8 || lines > kMaxPictureLines || lines % 8 != 0) {
    return Error{"picture is " + std::to_string(lines) + " lines tall; a multiple of 8 from 8 to " +
                 std::to_string(kMaxPictureLines) + " can be drawn"};
  }
  // Picture::at does no bounds check, so the loops below depend on this count being exact.
  if (picture.pixels.size() != static_cast<std::size_t>(picture.width()) * lines) {
    return Error{"picture holds " + std::to_string(picture.pixels.size()) + " pixels, not " +
                 std::to_string(picture.width() * lines)};
  }
  PictureSegments out;
  out.pixel_bytes.reserve(static_cast<std::size_t>(columns) * lines);
  out.colour_bytes.reserve(static_cast<std::size_t>(columns) * lines);
  // Carried on from the foot of one column to the top of the next, because the streams run on
  // there too and a repeated byte lengthens the run.
  unsigned previous = 0x100;
  for (int column = 0; column < columns; ++column) {
    for (int line = 0; line < lines; ++line) {
      const std::uint8_t c = picture.at(column * 8, line);
      std::uint8_t d = c;
      for (int i = 0; i < 8; ++i) {
        const std::uint8_t v = picture.at(column * 8 + i, line);
        // Tested before a colour byte is made, since MakeColourByte keeps only four bits of each
        // colour and would turn 16 into 0.
        if (v > 15)
          return Error{"colour " + std::to_string(v) + " above 15 at " + Where(column, line)};
        // While d equals c no second colour has been seen. For pixels 3, 3, 7, 3, 9 the 7 becomes
        // d, the next 3 matches c, and the 9 fails as the third colour.
        if (v != c && v != d && d != c) {
          return Error{"more than two colours in the 8 pixels at " + Where(column, line)};
        }
        if (v != c) d = v;
      }
      const std::uint8_t colour_byte = ChooseColourByte(c, d, previous);
      const std::uint8_t a = ColourA(colour_byte);
      // A bit is set where the pixel is not colour A, the leftmost pixel in bit 7. A segment all
      // in the colour kept as B therefore becomes 0xFF, not 0.
      std::uint8_t pixel_byte = 0;
      for (int i = 0; i < 8; ++i) {
        if (picture.at(column * 8 + i, line) != a)
          pixel_byte |= static_cast<std::uint8_t>(0x80 >> i);
      }
      out.pixel_bytes.push_back(pixel_byte);
      out.colour_bytes.push_back(colour_byte);
      previous = colour_byte;
    }
  }
  return out;
}

Picture JoinPicture(int columns, int lines, std::span<const std::uint8_t> pixel_bytes,
                    std::span<const std::uint8_t> colour_bytes) {
  Picture p;
  p.columns = columns;
  p.lines = lines;
  p.pixels.assign(static_cast<std::size_t>(columns) * 8 * lines, 0);
  std::size_t segment = 0;
  for (int column = 0; column < columns; ++column) {
    // The segment number advances with the line, in stream order, while the target index below is
    // computed row by row.
    for (int line = 0; line < lines; ++line, ++segment) {
      const std::uint8_t d = pixel_bytes[segment];
      const std::uint8_t f = colour_bytes[segment];
      for (int i = 0; i < 8; ++i) {
        const bool b = (d & (0x80 >> i)) != 0;
        p.pixels[static_cast<std::size_t>(line) * p.width() + column * 8 + i] =
            b ? ColourB(f) : ColourA(f);
      }
    }
  }
  return p;
}

Result<std::vector<std::uint8_t>> EncodePicture(const Picture& picture) {
  auto segments = SplitPicture(picture);
  if (!segments) return Error{segments.error()};
  // SplitPicture has already limited the size, so both values fit a byte: 320 by 200 pixels gives
  // 39 and 24. Encoding before that check could write a wrapped size.
  std::vector<std::uint8_t> out = {0, static_cast<std::uint8_t>(picture.columns - 1),
                                   static_cast<std::uint8_t>(picture.lines / 8 - 1)};
  const std::vector<std::uint8_t> pixels = EncodeRunLength(segments->pixel_bytes);
  const std::vector<std::uint8_t> colours = EncodeRunLength(segments->colour_bytes);
  out.insert(out.end(), pixels.begin(), pixels.end());
  out.insert(out.end(), kPictureSeparatorBytes, 0);
  out.insert(out.end(), colours.begin(), colours.end());
  return out;
}

Result<Picture> DecodePicture(std::span<const std::uint8_t> bytes) {
  auto layout = Locate(bytes);
  if (!layout) return Error{layout.error()};
  return JoinPicture(layout->columns, layout->lines, layout->pixels.bytes, layout->colours.bytes);
}

// No length is stored in the picture, so both streams have to be walked to find where it ends.
Result<std::size_t> PictureSize(std::span<const std::uint8_t> bytes) {
  auto layout = Locate(bytes);
  if (!layout) return Error{layout.error()};
  return layout->size;
}

}  // namespace pp::kit
