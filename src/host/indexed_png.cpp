#include "host/indexed_png.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

namespace pp::host {
namespace {

// Screens of long runs: the lowest level makes them 11 % smaller than zlib's fastest, at a
// little less cost; the higher levels cost two to three times as much for 13 % less again.
constexpr int kLevel = 1;

struct CompressorDeleter {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

// A chunk whose data the caller has just appended from `start` on, behind room left for its
// length and type: fills those in and appends its CRC (of the type and data).
void CloseChunk(std::vector<std::uint8_t>& out, std::size_t start, std::string_view type) {
  const std::size_t data = start + 8;
  const auto length = static_cast<std::uint32_t>(out.size() - data);
  for (int i = 0; i < 4; ++i) {
    out[start + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    out[start + 4 + i] = static_cast<std::uint8_t>(type[i]);
  }
  PutBe32(out, libdeflate_crc32(0, out.data() + start + 4, out.size() - start - 4));
}

std::size_t OpenChunk(std::vector<std::uint8_t>& out) {
  const std::size_t start = out.size();
  out.resize(start + 8);
  return start;
}

}  // namespace

bool EncodeIndexedPng(std::uint32_t width, std::uint32_t height, int bits,
                      std::span<const std::uint32_t> palette, std::span<const std::uint8_t> rows,
                      std::vector<std::uint8_t>* png) {
  thread_local std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
      libdeflate_alloc_compressor(kLevel));
  if (!compressor || height == 0) return false;
  const std::size_t row_bytes = rows.size() / height;
  // Each row behind its filter type, 0 (none).
  thread_local std::vector<std::uint8_t> filtered;
  filtered.resize(rows.size() + height);
  for (std::uint32_t y = 0; y < height; ++y) {
    std::uint8_t* to = filtered.data() + y * (row_bytes + 1);
    to[0] = 0;
    std::copy_n(rows.data() + y * row_bytes, row_bytes, to + 1);
  }

  std::vector<std::uint8_t>& out = *png;
  out.clear();
  static constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P',  'N',  'G',
                                                             '\r', '\n', 0x1A, '\n'};
  out.assign(kSignature.begin(), kSignature.end());

  std::size_t chunk = OpenChunk(out);
  PutBe32(out, width);
  PutBe32(out, height);
  // Bit depth, colour type 3 (palette), deflate, adaptive filtering's method, no interlace.
  for (const std::uint8_t b : {static_cast<std::uint8_t>(bits), std::uint8_t{3}, std::uint8_t{0},
                               std::uint8_t{0}, std::uint8_t{0}}) {
    out.push_back(b);
  }
  CloseChunk(out, chunk, "IHDR");

  chunk = OpenChunk(out);
  for (const std::uint32_t rgb : palette) {
    out.push_back(static_cast<std::uint8_t>(rgb >> 16));
    out.push_back(static_cast<std::uint8_t>(rgb >> 8));
    out.push_back(static_cast<std::uint8_t>(rgb));
  }
  CloseChunk(out, chunk, "PLTE");

  chunk = OpenChunk(out);
  const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), filtered.size());
  const std::size_t at = out.size();
  out.resize(at + bound);
  const std::size_t packed = libdeflate_zlib_compress(compressor.get(), filtered.data(),
                                                      filtered.size(), out.data() + at, bound);
  if (packed == 0) return false;
  out.resize(at + packed);
  CloseChunk(out, chunk, "IDAT");

  chunk = OpenChunk(out);
  CloseChunk(out, chunk, "IEND");
  return true;
}

}  // namespace pp::host
