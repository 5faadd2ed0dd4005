#include "host/png_writer.h"

#include <spng.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace pp::host {
namespace {

struct SpngContextDeleter {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngContextDeleter>;

bool Fail(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
  return false;
}

}  // namespace

bool WritePng(const std::filesystem::path& path, const Frame& frame, std::string* error) {
  const std::size_t pixels = static_cast<std::size_t>(frame.width) * frame.height;
  if (frame.width <= 0 || frame.height <= 0 || frame.rgb.size() != pixels) {
    return Fail(error, "frame size does not match its pixels");
  }
  std::vector<std::uint8_t> rows(pixels * 3);
  for (std::size_t i = 0; i < pixels; ++i) {
    rows[3 * i] = static_cast<std::uint8_t>(frame.rgb[i] >> 16);
    rows[3 * i + 1] = static_cast<std::uint8_t>(frame.rgb[i] >> 8);
    rows[3 * i + 2] = static_cast<std::uint8_t>(frame.rgb[i]);
  }

  SpngContext context(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!context) return Fail(error, "out of memory");
  spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr header{};
  header.width = static_cast<std::uint32_t>(frame.width);
  header.height = static_cast<std::uint32_t>(frame.height);
  header.bit_depth = 8;
  header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
  int status = spng_set_ihdr(context.get(), &header);
  if (status == 0) {
    status = spng_encode_image(context.get(), rows.data(), rows.size(), SPNG_FMT_PNG,
                               SPNG_ENCODE_FINALIZE);
  }
  if (status != 0) return Fail(error, std::string("PNG encoding: ") + spng_strerror(status));
  std::size_t size = 0;
  std::unique_ptr<void, decltype(&std::free)> png(
      spng_get_png_buffer(context.get(), &size, &status), &std::free);
  if (!png) return Fail(error, std::string("PNG encoding: ") + spng_strerror(status));

  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(static_cast<const char*>(png.get()), static_cast<std::streamsize>(size));
  file.close();
  if (!file) return Fail(error, "cannot write " + path.string());
  return true;
}

std::optional<Frame> ReadPng(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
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
