#include "pictures/picture_decoder.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "pictures/picture_bank.h"

namespace pp {
namespace {

// Colour A takes the 0 bits of a pixel byte, colour B the 1 bits.
void ComputeColourPatterns(PictureState& pictures, std::uint8_t colour_byte) {
  const std::uint8_t a = static_cast<std::uint8_t>((colour_byte >> 7) * 8 + (colour_byte & 7));
  const std::uint8_t b = (colour_byte >> 3) & 15;
  pictures.ColourPatterns = {
      static_cast<std::uint8_t>(a * 16 + a), static_cast<std::uint8_t>(a * 16 + b),
      static_cast<std::uint8_t>(b * 16 + a), static_cast<std::uint8_t>(b * 16 + b)};
  pictures.memo_colour_byte = colour_byte;
}

// Walks PixelStream's packet headers from `pixels` until they have counted `total` bytes and
// returns where ColourStream begins, behind the separator; nothing when the walk leaves
// the bank. A packet that counts past the total ends the walk as if it had met it exactly.
std::optional<std::size_t> FindColourStream(std::span<const std::uint8_t> bank, std::size_t pixels,
                                            std::uint32_t total) {
  std::size_t at = pixels;
  while (total != 0) {
    if (at + 1 >= bank.size()) return std::nullopt;
    const std::uint8_t count = bank[at] != 0 ? bank[at] : bank[at + 1];
    at += bank[at] != 0 ? 2 : std::size_t{count} + 2;
    total -= std::min<std::uint32_t>(count, total);
  }
  return at + kPictureSeparatorBytes;
}

}  // namespace

bool PictureDecoder(Program& p, std::size_t picture) {
  const std::span<const std::uint8_t> bank = LoadedBank(p);
  if (picture + kPictureRowsByte >= bank.size()) return false;
  const int columns = bank[picture + kPictureColumnsByte] + 1;
  const int lines = 8 * (bank[picture + kPictureRowsByte] + 1);
  const std::size_t strip_bytes = 4 * static_cast<std::size_t>(lines);
  if (columns > kMaxPictureColumns || lines > kMaxPictureLines ||
      columns * strip_bytes > p.pictures.LineBuffer.size()) {
    return false;
  }
  const std::optional<std::size_t> colours = FindColourStream(
      bank, picture + kPictureHeaderBytes, static_cast<std::uint32_t>(columns * lines));
  if (!colours || *colours + 1 >= bank.size()) return false;

  p.pictures.PictureWidth = static_cast<std::uint16_t>(columns * 8);
  p.pictures.PictureHeight = static_cast<std::uint16_t>(lines);
  RunStream pixel_stream{picture + kPictureHeaderBytes, 0};
  RunStream colour_stream{*colours, 0};
  std::array<std::uint8_t, 4 * kMaxPictureLines> strip{};
  // A column's bytes of each stream, taken a packet at a time: the two streams are apart, so
  // taking one's bytes before the other's changes nothing.
  std::array<std::uint8_t, kMaxPictureLines> pixel_bytes{};
  std::array<std::uint8_t, kMaxPictureLines> colour_bytes{};
  const auto column_of = [lines](std::array<std::uint8_t, kMaxPictureLines>& bytes) {
    return std::span(bytes).first(static_cast<std::size_t>(lines));
  };
  for (int c = 0; c < columns; ++c) {
    NextRunBytes(bank, pixel_stream, column_of(pixel_bytes));
    NextRunBytes(bank, colour_stream, column_of(colour_bytes));
    for (int y = 0; y < lines; ++y) {
      const std::uint8_t d = pixel_bytes[y];
      const std::uint8_t f = colour_bytes[y];
      if (f != p.pictures.memo_colour_byte) ComputeColourPatterns(p.pictures, f);
      for (int k = 0; k < 4; ++k) {
        strip[4 * y + k] = p.pictures.ColourPatterns[(d >> (6 - 2 * k)) & 3];
      }
    }
    std::copy_n(strip.begin(), strip_bytes, p.pictures.LineBuffer.begin() + c * strip_bytes);
  }
  return true;
}

}  // namespace pp
