#include "host/png_writer.h"

#include <spng.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "durable/read_bounded.h"
#include "host/indexed_png.h"

namespace pp::host {
namespace {

// Frees the context on every way out of a function, the early error returns included.
struct SpngContextDeleter {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngContextDeleter>;

// Returns false so that a caller can report and leave in one statement; with a null `error` the
// message is dropped.
bool Fail(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
  return false;
}

// The frame's colours in order of first appearance, and each pixel's index among them; false
// when it has more than `limit` colours.
bool IndexColours(const Frame& frame, std::size_t limit, std::vector<std::uint32_t>* palette,
                  std::vector<std::uint8_t>* indices) {
  // On a false return both outputs are left partly filled and must not be used.
  palette->clear();
  indices->resize(frame.rgb.size());
  std::uint8_t index = 0;
  for (std::size_t i = 0; i < frame.rgb.size(); ++i) {
    const std::uint32_t px = frame.rgb[i];
    // Runs of one colour are the rule on these screens: look up only where the colour changes.
    if (i == 0 || px != frame.rgb[i - 1]) {
      const auto found = std::find(palette->begin(), palette->end(), px);
      // For a new colour `found` is end(), so `at` equals the old palette size, which is the index
      // push_back is about to give it.
      std::size_t at = static_cast<std::size_t>(found - palette->begin());
      if (found == palette->end()) {
        // Tested before the push, so a frame with exactly `limit` colours still succeeds.
        if (palette->size() == limit) return false;
        palette->push_back(px);
      }
      // The cast loses nothing as long as `limit` is at most 256: the last colour then gets index
      // 255.
      index = static_cast<std::uint8_t>(at);
    }
    (*indices)[i] = index;
  }
  return true;
}

// Rows of pixels packed as PNG wants them: `Bits` per pixel, the leftmost in the high bits.
template <int Bits>
std::vector<std::uint8_t> PackRows(const Frame& frame, const std::vector<std::uint8_t>& indices) {
  constexpr std::size_t kPerByte = 8 / Bits;
  const auto width = static_cast<std::size_t>(frame.width);
  // Rounded up so that each row starts on a byte: 641 pixels at 1 bit take (641 + 7) / 8 = 81
  // bytes, and the spare low bits stay zero.
  const std::size_t row_bytes = (width + kPerByte - 1) / kPerByte;
  std::vector<std::uint8_t> rows(row_bytes * static_cast<std::size_t>(frame.height), 0);
  for (std::size_t y = 0; y < static_cast<std::size_t>(frame.height); ++y) {
    const std::uint8_t* in = indices.data() + y * width;
    std::uint8_t* out = rows.data() + y * row_bytes;
    for (std::size_t x = 0; x < width; ++x) {
      // At 2 bits, pixel 5 is the second of byte 1: 5 % 4 = 1, so the shift is 8 - 2 * 2 = 4 and
      // it lands in bits 5 and 4.
      const auto shift = static_cast<unsigned>(8 - Bits * (x % kPerByte + 1));
      // The or relies on the rows starting as zeros and on indices below 1 << Bits; a larger index
      // would spill into its left neighbour.
      out[x / kPerByte] = static_cast<std::uint8_t>(out[x / kPerByte] | in[x] << shift);
    }
  }
  return rows;
}

// Maps the depth chosen at run time to the compiled versions. At 8 bits the indices, one to a
// byte, already are the PNG rows.
std::vector<std::uint8_t> PackRows(const Frame& frame, const std::vector<std::uint8_t>& indices,
                                   int bits) {
  switch (bits) {
    case 1:
      return PackRows<1>(frame, indices);
    case 2:
      return PackRows<2>(frame, indices);
    case 4:
      return PackRows<4>(frame, indices);
    default:
      return indices;
  }
}

// PNG stores red, green and blue in that order, so 0xAA5500 becomes the bytes AA, 55, 00.
std::vector<std::uint8_t> RgbRows(const Frame& frame) {
  std::vector<std::uint8_t> rows(frame.rgb.size() * 3);
  for (std::size_t i = 0; i < frame.rgb.size(); ++i) {
    rows[3 * i] = static_cast<std::uint8_t>(frame.rgb[i] >> 16);
    rows[3 * i + 1] = static_cast<std::uint8_t>(frame.rgb[i] >> 8);
    rows[3 * i + 2] = static_cast<std::uint8_t>(frame.rgb[i]);
  }
  return rows;
}

bool SameHeader(const spng_ihdr& a, const spng_ihdr& b) {
  return a.width == b.width && a.height == b.height && a.bit_depth == b.bit_depth &&
         a.color_type == b.color_type;
}

// The PNG of rows of `header`'s format (with `palette` for a palette image). The last image
// made is kept with its bytes: a snapshot of a screen that has not changed since the one before
// (a script's snaps around a step that draws nothing) is not encoded again.
bool EncodePng(const spng_ihdr& header, std::span<const std::uint32_t> palette,
               std::span<const std::uint8_t> rows, std::vector<std::uint8_t>* png,
               std::string* error) {
  struct Encoded {
    spng_ihdr header{};
    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> rows;
    std::vector<std::uint8_t> png;
  };
  thread_local Encoded last;
  if (!last.png.empty() && SameHeader(last.header, header) &&
      std::equal(palette.begin(), palette.end(), last.palette.begin(), last.palette.end()) &&
      std::equal(rows.begin(), rows.end(), last.rows.begin(), last.rows.end())) {
    *png = last.png;
    return true;
  }
  if (header.color_type == SPNG_COLOR_TYPE_INDEXED) {
    // Filters buy nothing on palette indices (libpng's advice for indexed images).
    if (!EncodeIndexedPng(header.width, header.height, header.bit_depth, palette, rows, png)) {
      return Fail(error, "PNG encoding: out of memory");
    }
  } else {
    SpngContext context(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!context) return Fail(error, "out of memory");
    spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr = header;
    int status = spng_set_ihdr(context.get(), &ihdr);
    if (status == 0) {
      status = spng_encode_image(context.get(), rows.data(), rows.size(), SPNG_FMT_PNG,
                                 SPNG_ENCODE_FINALIZE);
    }
    if (status != 0) return Fail(error, std::string("PNG encoding: ") + spng_strerror(status));
    std::size_t size = 0;
    std::unique_ptr<void, decltype(&std::free)> buffer(
        spng_get_png_buffer(context.get(), &size, &status), &std::free);
    if (!buffer) return Fail(error, std::string("PNG encoding: ") + spng_strerror(status));
    const auto* bytes = static_cast<const std::uint8_t*>(buffer.get());
    png->assign(bytes, bytes + size);
  }
  last.header = header;
  last.palette.assign(palette.begin(), palette.end());
  last.rows.assign(rows.begin(), rows.end());
  last.png = *png;
  return true;
}

// Writes the PNG's bytes to a new file at `path`.
bool WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> png,
               std::string* error, const durable::NewFileOptions& options) {
  std::string why;
  if (!durable::WriteNewFile(path, png, options, &why)) return Fail(error, why);
  return true;
}

// Encodes rows of `header`'s format (with `palette` for a palette image) and writes the file.
bool Encode(const std::filesystem::path& path, spng_ihdr header,
            std::span<const std::uint32_t> palette, std::span<const std::uint8_t> rows,
            std::string* error, const durable::NewFileOptions& options) {
  std::vector<std::uint8_t> png;
  return EncodePng(header, palette, rows, &png, error) && WriteFile(path, png, error, options);
}

spng_ihdr Header(int width, int height, int bits, std::uint8_t colour_type) {
  // The fields not set here stay zero, which in PNG means the standard compression and filter
  // methods and no interlacing.
  spng_ihdr header{};
  header.width = static_cast<std::uint32_t>(width);
  header.height = static_cast<std::uint32_t>(height);
  header.bit_depth = static_cast<std::uint8_t>(bits);
  header.color_type = colour_type;
  return header;
}

}  // namespace

bool WritePng(const std::filesystem::path& path, const PackedFrame& frame, std::string* error,
              const durable::NewFileOptions& options) {
  const auto row_bytes = static_cast<std::size_t>(frame.width * frame.bits + 7) / 8;
  if (frame.width <= 0 || frame.height <= 0 || (frame.bits != 1 && frame.bits != 4) ||
      frame.rows.size() != row_bytes * static_cast<std::size_t>(frame.height) ||
      frame.palette.empty() || frame.palette.size() > (std::size_t{1} << frame.bits)) {
    return Fail(error, "frame size does not match its pixels");
  }
  return Encode(path, Header(frame.width, frame.height, frame.bits, SPNG_COLOR_TYPE_INDEXED),
                frame.palette, frame.rows, error, options);
}

bool WritePng(const std::filesystem::path& path, const Frame& frame, std::string* error,
              const durable::NewFileOptions& options) {
  const std::size_t pixels = static_cast<std::size_t>(frame.width) * frame.height;
  if (frame.width <= 0 || frame.height <= 0 || frame.rgb.size() != pixels) {
    return Fail(error, "frame size does not match its pixels");
  }
  // A screen of the period has at most 16 colours: 4 bits a pixel and a palette, a sixth of the
  // bytes to compress; a filtered screenshot keeps every colour it has.
  std::vector<std::uint32_t> palette;
  std::vector<std::uint8_t> indices;
  if (IndexColours(frame, 256, &palette, &indices)) {
    const int bits = palette.size() <= 2    ? 1
                     : palette.size() <= 4  ? 2
                     : palette.size() <= 16 ? 4
                                            : 8;
    const std::vector<std::uint8_t> rows = PackRows(frame, indices, bits);
    return Encode(path, Header(frame.width, frame.height, bits, SPNG_COLOR_TYPE_INDEXED), palette,
                  rows, error, options);
  }
  return Encode(path, Header(frame.width, frame.height, 8, SPNG_COLOR_TYPE_TRUECOLOR), {},
                RgbRows(frame), error, options);
}

bool WriteScreenPng(const std::filesystem::path& path, const platform::VideoAdapter& adapter,
                    std::string* error) {
  const durable::NewFileOptions snapshot{.flush = false, .flush_folder = false};
  if (const std::optional<PackedFrame> packed = ScanOutPacked(adapter)) {
    return WritePng(path, *packed, error, snapshot);
  }
  return WritePng(path, ScanOut(adapter), error, snapshot);
}

// Far more than any screen's PNG, however it was compressed.
constexpr std::size_t kMaxPngBytes = std::size_t{64} << 20;

std::optional<Frame> ReadPng(const std::filesystem::path& path) {
  const durable::BoundedRead file = durable::ReadBounded(path, kMaxPngBytes);
  if (!file.ok()) return std::nullopt;
  const std::string& bytes = file.bytes;
  SpngContext context(spng_ctx_new(0));
  if (!context) return std::nullopt;
  // Goldens and snapshots are screen-sized; a larger image is no frame of ours.
  constexpr std::uint32_t kMaxSide = 4096;
  spng_set_image_limits(context.get(), kMaxSide, kMaxSide);
  spng_ihdr header{};
  std::size_t size = 0;
  if (spng_set_png_buffer(context.get(), bytes.data(), bytes.size()) != 0 ||
      spng_get_ihdr(context.get(), &header) != 0 ||
      spng_decoded_image_size(context.get(), SPNG_FMT_RGB8, &size) != 0) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> rows(size);
  if (spng_decode_image(context.get(), rows.data(), rows.size(), SPNG_FMT_RGB8, 0) != 0) {
    return std::nullopt;
  }
  Frame frame;
  frame.width = static_cast<int>(header.width);
  frame.height = static_cast<int>(header.height);
  frame.rgb.resize(size / 3);
  for (std::size_t i = 0; i < frame.rgb.size(); ++i) {
    frame.rgb[i] =
        std::uint32_t{rows[3 * i]} << 16 | std::uint32_t{rows[3 * i + 1]} << 8 | rows[3 * i + 2];
  }
  return frame;
}

}  // namespace pp::host
