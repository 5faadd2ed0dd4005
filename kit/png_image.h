#pragma once
// PNG files for the kit: pictures in (RGB or palette indices) and previews and unpacked pictures
// out.
#include <cstdint>
#include <span>
#include <vector>

#include "kit/result.h"

namespace pp::kit {

struct PngImage {
  int width = 0;
  int height = 0;
  // With a palette, pixels holds one palette index per pixel; otherwise 3 bytes (R, G, B).
  bool paletted = false;
  std::vector<std::uint8_t> pixels;
  // The palette's colours (0xRRGGBB) when paletted.
  std::vector<std::uint32_t> palette;
};

// Any PNG; fails on a damaged file or one larger than 4096 pixels a side.
Result<PngImage> DecodePng(std::span<const std::uint8_t> file);
// An 8-bit RGB PNG of width x height pixels, 3 bytes each.
Result<std::vector<std::uint8_t>> EncodeRgbPng(int width, int height,
                                               std::span<const std::uint8_t> rgb);
// An 8-bit paletted PNG: one index per pixel into palette (0xRRGGBB, at most 256 entries).
Result<std::vector<std::uint8_t>> EncodeIndexedPng(int width, int height,
                                                   std::span<const std::uint8_t> indices,
                                                   std::span<const std::uint32_t> palette);

}  // namespace pp::kit
