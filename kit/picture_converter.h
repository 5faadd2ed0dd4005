#pragma once
// From PNG to the picture format and back: the two-colour rule (every 8-pixel line segment holds
// at most two colour numbers), the converter that picks the best two colours of the episode's
// colour set per segment, and the preview of what the EGA shows.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kit/colour_file.h"
#include "kit/picture.h"
#include "kit/png_image.h"
#include "kit/result.h"

namespace pp::kit {

// How each colour number looks on the EGA: the mean of its pair's two RGBI colours (0xRRGGBB).
std::array<std::uint32_t, 16> EgaMixes(const ColourTable& table);

struct Conversion {
  Picture picture;
  int segments = 0;
  // Segments whose pixels the picture could not show exactly.
  int inexact_segments = 0;
  // Root of the mean squared RGB distance per pixel, 0 to 441.
  double rms_error = 0;
};

// A paletted image is taken as colour numbers (index k is colour k; above 15, or three in one
// segment, is an error naming the place); any other is converted against table's mixes, by
// ordered dither between each segment's two colours when dither is set. Fails when the size is
// not a whole number of 8-pixel columns and 8-line rows within 320 x 200.
// A paletted image not in table's mixes may be in those of one of painted_in.
Result<Conversion> ConvertImage(const PngImage& image, const ColourTable& table, bool dither,
                                std::span<const ColourTable> painted_in = {});

// What the EGA shows for the picture drawn on a line of first_line's parity: 640 screen pixels a
// line of 320, each logical pixel the pair's first then second colour on even lines, second then
// first on odd lines. Three bytes (R, G, B) per screen pixel.
std::vector<std::uint8_t> EgaPreviewRgb(const Picture& picture, const ColourTable& table,
                                        int first_line = 0);

// The picture as a paletted PNG of its colour numbers, each shown as its EGA mix.
Result<std::vector<std::uint8_t>> ColourNumberPng(const Picture& picture, const ColourTable& table);

}  // namespace pp::kit
