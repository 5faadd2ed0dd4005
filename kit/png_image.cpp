/*
 * Moves pictures between PNG bytes in memory and plain pixel arrays by way of libspng. Decoding
 * yields one byte per pixel for paletted files, whatever their bit depth, and three bytes per
 * pixel for the rest. The two public encoders check sizes and fill in a header, then share Encode,
 * which does the library calls. Library failures come back as an Error carrying the library's own
 * text.
 */
#include "kit/png_image.h"

#include <spng.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace pp::kit {
namespace {

// Lets unique_ptr free the context on every return path, early errors included.
struct SpngContextDeleter {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngContextDeleter>;

constexpr std::uint32_t kMaxSide = 4096;

Error PngError(const char* what, int status) {
  return Error{std::string(what) + ": " + spng_strerror(status)};
}

// Expects rows already in the layout header describes; the callers check the sizes first. A null
// palette means no palette chunk is written.
Result<std::vector<std::uint8_t>> Encode(const spng_ihdr& header,
                                         std::span<const std::uint8_t> rows,
                                         const spng_plte* palette) {
  SpngContext context(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!context) return Error{"out of memory"};
  spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
  // The library's setters take non-const pointers, so the header, and below it the palette, are
  // copied first.
  spng_ihdr h = header;
  int status = spng_set_ihdr(context.get(), &h);
  // Each step runs only while status is 0, so the first failure is the one reported.
  if (status == 0 && palette != nullptr) {
    spng_plte p = *palette;
    status = spng_set_plte(context.get(), &p);
  }
  if (status == 0) {
    status = spng_encode_image(context.get(), rows.data(), rows.size(), SPNG_FMT_PNG,
                               SPNG_ENCODE_FINALIZE);
  }
  if (status != 0) return PngError("PNG encoding", status);
  std::size_t size = 0;
  // The library hands over a malloc'ed buffer that the caller must release, hence std::free rather
  // than delete. The bytes are copied into the vector before it goes.
  std::unique_ptr<void, decltype(&std::free)> png(
      spng_get_png_buffer(context.get(), &size, &status), &std::free);
  if (!png) return PngError("PNG encoding", status);
  const auto* bytes = static_cast<const std::uint8_t*>(png.get());
  return std::vector<std::uint8_t>(bytes, bytes + size);
}

}  // namespace

Result<PngImage> DecodePng(std::span<const std::uint8_t> file) {
  SpngContext context(spng_ctx_new(0));
  if (!context) return Error{"out of memory"};
  // Must come before the header is read, so that an oversized image is refused before its pixel
  // buffer is allocated. It also keeps the later casts of width and height to int lossless.
  spng_set_image_limits(context.get(), kMaxSide, kMaxSide);
  spng_ihdr header{};
  int status = spng_set_png_buffer(context.get(), file.data(), file.size());
  if (status == 0) status = spng_get_ihdr(context.get(), &header);
  if (status != 0) return PngError("not a PNG file", status);

  PngImage image;
  image.width = static_cast<int>(header.width);
  image.height = static_cast<int>(header.height);
  image.paletted = header.color_type == SPNG_COLOR_TYPE_INDEXED;
  // The raw format keeps palette indices as stored; RGB8 brings greyscale, 16-bit and alpha images
  // to the same three bytes per pixel, dropping alpha.
  const spng_format format = image.paletted ? SPNG_FMT_RAW : SPNG_FMT_RGB8;
  std::size_t size = 0;
  status = spng_decoded_image_size(context.get(), format, &size);
  // If the size query failed, its status skips the decode and is reported below.
  std::vector<std::uint8_t> rows(size);
  if (status == 0) status = spng_decode_image(context.get(), rows.data(), rows.size(), format, 0);
  if (status != 0) return PngError("damaged PNG file", status);
  if (!image.paletted) {
    image.pixels = std::move(rows);
    return image;
  }
  spng_plte plte{};
  if (spng_get_plte(context.get(), &plte) == 0) {
    for (std::uint32_t i = 0; i < plte.n_entries; ++i) {
      image.palette.push_back(std::uint32_t{plte.entries[i].red} << 16 |
                              std::uint32_t{plte.entries[i].green} << 8 | plte.entries[i].blue);
    }
  }
  // Indices of 1, 2 or 4 bits come packed, the leftmost pixel in the high bits, rows padded to
  // whole bytes.
  const int depth = header.bit_depth;
  // Rounds the row's bits up to whole bytes: 10 pixels of 2 bits are 20 bits, and (20 + 7) / 8
  // gives 3 bytes.
  const std::size_t stride = (static_cast<std::size_t>(image.width) * depth + 7) / 8;
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::size_t bit = static_cast<std::size_t>(x) * depth;
      const std::uint8_t byte = rows[y * stride + bit / 8];
      // With 2-bit indices, pixel 5 starts at bit 10: byte 1 of the row, shift 8 - 2 - 2 = 4, mask
      // 3. At 8 bits the shift is 0 and the byte passes unchanged.
      const int shift = 8 - depth - static_cast<int>(bit % 8);
      image.pixels[static_cast<std::size_t>(y) * image.width + x] =
          static_cast<std::uint8_t>((byte >> shift) & ((1 << depth) - 1));
    }
  }
  return image;
}

Result<std::vector<std::uint8_t>> EncodeRgbPng(int width, int height,
                                               std::span<const std::uint8_t> rgb) {
  // The signs are tested first because a negative width would turn into a huge size_t in the
  // product.
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height * 3) {
    return Error{"image size does not match its pixels"};
  }
  spng_ihdr header{};
  header.width = static_cast<std::uint32_t>(width);
  header.height = static_cast<std::uint32_t>(height);
  header.bit_depth = 8;
  header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
  return Encode(header, rgb, nullptr);
}

Result<std::vector<std::uint8_t>> EncodeIndexedPng(int width, int height,
                                                   std::span<const std::uint8_t> indices,
                                                   std::span<const std::uint32_t> palette) {
  // The upper limit of 256 also keeps the palette loop within the library's fixed entry array.
  if (width <= 0 || height <= 0 || indices.size() != static_cast<std::size_t>(width) * height ||
      palette.empty() || palette.size() > 256) {
    return Error{"image size does not match its pixels"};
  }
  spng_plte plte{};
  plte.n_entries = static_cast<std::uint32_t>(palette.size());
  for (std::size_t i = 0; i < palette.size(); ++i) {
    plte.entries[i].red = static_cast<std::uint8_t>(palette[i] >> 16);
    plte.entries[i].green = static_cast<std::uint8_t>(palette[i] >> 8);
    plte.entries[i].blue = static_cast<std::uint8_t>(palette[i]);
  }
  // An index must name an existing entry: with 16 colours, 15 passes and 16 fails. With 256
  // colours no byte can fail.
  for (const std::uint8_t index : indices) {
    if (index >= palette.size()) return Error{"a pixel's index is past the palette"};
  }
  spng_ihdr header{};
  header.width = static_cast<std::uint32_t>(width);
  header.height = static_cast<std::uint32_t>(height);
  header.bit_depth = 8;
  header.color_type = SPNG_COLOR_TYPE_INDEXED;
  return Encode(header, indices, &plte);
}

}  // namespace pp::kit
