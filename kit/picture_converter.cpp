/*
 * Turns images into pictures of 16 colour numbers and pictures back into images. A colour number
 * shows as the average of a pair of palette colours, which EgaMixes computes and the other steps
 * compare against. ConvertImage takes one of two paths: a paletted image has its indices mapped to
 * colour numbers by ColourNumbersOf and must already obey the limit of two colours per segment,
 * while an RGB image gets the best pair for each segment of 8 pixels. EgaPreviewRgb shows the
 * pairs as separate dots, and ColourNumberPng writes the numbers with the mixes as palette.
 */
#include "kit/picture_converter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <span>

#include "host/palette.h"
#include "kit/png_image.h"

namespace pp::kit {
namespace {

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

Rgb FromHex(std::uint32_t c) {
  return Rgb{static_cast<int>((c >> 16) & 255), static_cast<int>((c >> 8) & 255),
             static_cast<int>(c & 255)};
}

// Squared, which is enough for comparing and stays in integers; the largest value, 3 * 255 * 255 =
// 195075, fits easily.
int Distance2(const Rgb& p, const Rgb& q) {
  const int dr = p.r - q.r;
  const int dg = p.g - q.g;
  const int db = p.b - q.b;
  return dr * dr + dg * dg + db * db;
}

// Where p falls between a (0) and b (1), clamped.
double Projection(const Rgb& p, const Rgb& a, const Rgb& b) {
  const int len2 = Distance2(a, b);
  // A pair of equal colours has no length to divide by, and 0 selects the first.
  if (len2 == 0) return 0;
  // From black to (200, 0, 0), the colour (50, 0, 0) gives 10000 / 40000 = 0.25, a quarter of the
  // way.
  const double t =
      ((p.r - a.r) * (b.r - a.r) + (p.g - a.g) * (b.g - a.g) + (p.b - a.b) * (b.b - a.b)) /
      static_cast<double>(len2);
  return t < 0 ? 0 : t > 1 ? 1 : t;
}

// Measures from p to the nearest point on the line between a and b. That is what a dithered area
// can approach on average, though no single pixel shows it.
double Distance2ToSpan(const Rgb& p, const Rgb& a, const Rgb& b) {
  const double t = Projection(p, a, b);
  const double r = a.r + t * (b.r - a.r) - p.r;
  const double g = a.g + t * (b.g - a.g) - p.g;
  const double bl = a.b + t * (b.b - a.b) - p.b;
  return r * r + g * g + bl * bl;
}

// The 4 x 4 ordered-dither thresholds, (k + 0.5) / 16.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

Status CheckSize(int width, int height) {
  if (width < 8 || width > 8 * kMaxPictureColumns || width % 8 != 0 || height < 8 ||
      height > kMaxPictureLines || height % 8 != 0) {
    return Error{
        "a picture is 8 to 320 pixels wide and 8 to 200 lines tall, both in steps of "
        "8, not " +
        std::to_string(width) + " x " + std::to_string(height)};
  }
  return Ok();
}

std::string Hex(std::uint32_t rgb) {
  // Room for '#', six digits and the closing zero; the mask below keeps the value to six digits.
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFF);
  return text;
}

// The colour number of each palette index. A palette whose colours used are all the mixes of
// the colour set, or else all those of one of `painted_in` (a story painted in its daylight
// colours and lit otherwise here), is matched by colour, whatever its order (image editors sort
// palettes and drop the unused entries); otherwise index k is colour k, as sources always were,
// and an index past 15 is refused at its first pixel, naming its colour and the nearest one the
// set shows.
Result<std::array<std::uint8_t, 256>> ColourNumbersOf(const PngImage& image,
                                                      const ColourTable& table,
                                                      std::span<const ColourTable> painted_in) {
  const std::array<std::uint32_t, 16> mixes = EgaMixes(table);
  std::array<bool, 256> used{};
  for (std::uint8_t index : image.pixels) used[index] = true;
  // The search stops at the first match, so if two colour numbers show the same mix the lower one
  // is returned.
  const auto number_in = [](const std::array<std::uint32_t, 16>& colours, std::uint32_t rgb) {
    const auto* at = std::find(colours.begin(), colours.end(), rgb);
    return at == colours.end() ? -1 : static_cast<int>(at - colours.begin());
  };
  // The colour numbers by `colours`, when every palette entry used is one of them.
  const auto matched = [&](const std::array<std::uint32_t, 16>& colours)
      -> std::optional<std::array<std::uint8_t, 256>> {
    std::array<std::uint8_t, 256> numbers{};
    for (std::size_t i = 0; i < used.size(); ++i) {
      // Entries beyond the palette count as unmatched. That rejects the colour set only if a pixel
      // uses them; an unused entry just gets 0, which no pixel looks up.
      const int k = i < image.palette.size() ? number_in(colours, image.palette[i]) : -1;
      if (used[i] && k < 0) return std::nullopt;
      numbers[i] = static_cast<std::uint8_t>(std::max(0, k));
    }
    return numbers;
  };
  // True when each index used already shows the mix of its own number. Matching by colour is then
  // skipped, because it would merge numbers with equal mixes: if 3 and 9 look alike, every 9 would
  // become 3.
  bool natural = true;
  for (std::size_t i = 0; i < used.size(); ++i) {
    natural &= !used[i] || (i < image.palette.size() && i < 16 && image.palette[i] == mixes[i]);
  }
  if (!natural) {
    if (auto numbers = matched(mixes)) return *numbers;
    // The sets are tried in the order given, and the first that covers every used entry decides.
    for (const ColourTable& other : painted_in) {
      if (auto numbers = matched(EgaMixes(other))) return *numbers;
    }
  }
  std::array<std::uint8_t, 256> numbers{};
  for (std::size_t i = 0; i < 16; ++i) numbers[i] = static_cast<std::uint8_t>(i);
  for (std::size_t at = 0; at < image.pixels.size(); ++at) {
    const int index = image.pixels[at];
    if (index < 16) continue;
    const std::string place = "pixel (" +
                              std::to_string(at % static_cast<std::size_t>(image.width)) + ", " +
                              std::to_string(at / static_cast<std::size_t>(image.width)) + ")";
    // Such an index has no palette entry, so there is no colour to name or compare, and the lookup
    // below would run past the palette.
    if (static_cast<std::size_t>(index) >= image.palette.size()) {
      return Error{place + " has palette index " + std::to_string(index) +
                   "; colour numbers are 0 to 15"};
    }
    const std::uint32_t rgb = image.palette[static_cast<std::size_t>(index)];
    int nearest = 0;
    for (int k = 1; k < 16; ++k) {
      // The strict comparison keeps the lower number on a tie.
      if (Distance2(FromHex(rgb), FromHex(mixes[k])) <
          Distance2(FromHex(rgb), FromHex(mixes[nearest]))) {
        nearest = k;
      }
    }
    return Error{place + " is " + Hex(rgb) + " (palette index " + std::to_string(index) +
                 "), a colour this episode's colour set does not show; the nearest it has is "
                 "colour " +
                 std::to_string(nearest) + " (" + Hex(mixes[nearest]) +
                 "). Paint with the set's colours, or save the picture as RGB to have it "
                 "converted"};
  }
  return numbers;
}

}  // namespace

// Averages each channel separately, rounding down: 0xAA with 0x00 gives 0x55, and 255 with 170
// gives 212. A pair of two equal colours gives that colour unchanged.
std::array<std::uint32_t, 16> EgaMixes(const ColourTable& table) {
  std::array<std::uint32_t, 16> mixes{};
  for (int k = 0; k < 16; ++k) {
    const Rgb a = FromHex(host::kRgbiPalette[table[k].first & 15]);
    const Rgb b = FromHex(host::kRgbiPalette[table[k].second & 15]);
    mixes[k] = static_cast<std::uint32_t>(((a.r + b.r) / 2) << 16 | ((a.g + b.g) / 2) << 8 |
                                          ((a.b + b.b) / 2));
  }
  return mixes;
}

Result<Conversion> ConvertImage(const PngImage& image, const ColourTable& table, bool dither,
                                std::span<const ColourTable> painted_in) {
  // Comes first because the rest relies on it: the width divides into whole segments, so x0 + 7
  // stays inside the line, and the pixel count is never zero.
  if (auto s = CheckSize(image.width, image.height); !s) return Error{s.error()};
  Conversion out;
  out.picture = SolidPicture(image.width / 8, image.height, 0);
  out.segments = image.width / 8 * image.height;
  const int width = image.width;

  if (image.paletted) {
    auto numbers = ColourNumbersOf(image, table, painted_in);
    if (!numbers) return Error{numbers.error()};
    for (int y = 0; y < image.height; ++y) {
      for (int x0 = 0; x0 < width; x0 += 8) {
        int seen[2] = {-1, -1};
        for (int x = x0; x < x0 + 8; ++x) {
          // The limit is tested on colour numbers, not palette indices, so two indices mapped to
          // the same number count as one colour.
          const std::uint8_t k = (*numbers)[image.pixels[static_cast<std::size_t>(y) * width + x]];
          // A slot of -1 is free. Pixels 4, 4, 7, 4 fill the slots with 4 and 7; a following 2
          // matches neither and is refused.
          if (seen[0] < 0 || seen[0] == k) {
            seen[0] = k;
          } else if (seen[1] < 0 || seen[1] == k) {
            seen[1] = k;
          } else {
            return Error{"the line segment of pixels " + std::to_string(x0) + " to " +
                         std::to_string(x0 + 7) + " on line " + std::to_string(y) +
                         " holds a third colour number (" + std::to_string(seen[0]) + ", " +
                         std::to_string(seen[1]) + ", " + std::to_string(k) +
                         "); a segment holds at most two"};
          }
          out.picture.pixels[static_cast<std::size_t>(y) * width + x] = k;
        }
      }
    }
    return out;
  }

  std::array<Rgb, 16> mixes;
  const auto hex = EgaMixes(table);
  for (int k = 0; k < 16; ++k) mixes[k] = FromHex(hex[k]);
  double total = 0;
  Rgb pixels[8];
  for (int y = 0; y < image.height; ++y) {
    for (int x0 = 0; x0 < width; x0 += 8) {
      for (int i = 0; i < 8; ++i) {
        const std::size_t at = (static_cast<std::size_t>(y) * width + x0 + i) * 3;
        pixels[i] = Rgb{image.pixels[at], image.pixels[at + 1], image.pixels[at + 2]};
      }
      // The pair with the least error; ties keep the lowest numbers.
      double best = std::numeric_limits<double>::max();
      int best_a = 0;
      int best_b = 0;
      int distance[8][16];
      for (int i = 0; i < 8; ++i) {
        // Worked out once per segment, since the search below would otherwise repeat these
        // distances for many of its 136 pairs.
        for (int k = 0; k < 16; ++k) distance[i][k] = Distance2(pixels[i], mixes[k]);
      }
      for (int a = 0; a < 16; ++a) {
        // Starting at a leaves out mirrored pairs but keeps a pair of one colour with itself. A
        // segment all in the exact colour 5 already costs 0 with the pair 0 and 5, and its pixels
        // then all take 5.
        for (int b = a; b < 16; ++b) {
          double cost = 0;
          for (int i = 0; i < 8; ++i) {
            // With dithering a pixel is judged by what the two colours can mix to, without it by
            // the nearer of the two, in line with how the pixels are assigned below.
            cost += dither ? Distance2ToSpan(pixels[i], mixes[a], mixes[b])
                           : std::min(distance[i][a], distance[i][b]);
          }
          if (cost < best) {
            best = cost;
            best_a = a;
            best_b = b;
          }
        }
      }
      int segment_error = 0;
      for (int i = 0; i < 8; ++i) {
        const Rgb& p = pixels[i];
        bool take_b = false;
        if (dither) {
          const double threshold = (kBayer[y % 4][(x0 + i) % 4] + 0.5) / 16;
          take_b = Projection(p, mixes[best_a], mixes[best_b]) > threshold;
        } else {
          take_b = Distance2(p, mixes[best_b]) < Distance2(p, mixes[best_a]);
        }
        const int k = take_b ? best_b : best_a;
        out.picture.pixels[static_cast<std::size_t>(y) * width + x0 + i] =
            static_cast<std::uint8_t>(k);
        // Measured against the colour the pixel really gets, so dithering counts as error even
        // where the average fits well.
        segment_error += Distance2(p, mixes[k]);
      }
      out.inexact_segments += segment_error != 0;
      total += segment_error;
    }
  }
  // The mean is taken per pixel over all three channels together, not per channel.
  out.rms_error = std::sqrt(total / (static_cast<double>(width) * image.height));
  return out;
}

std::vector<std::uint8_t> EgaPreviewRgb(const Picture& picture, const ColourTable& table,
                                        int first_line) {
  const int width = picture.width();
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * 2 * picture.lines * 3);
  std::size_t at = 0;
  for (int y = 0; y < picture.lines; ++y) {
    // The order of the two dots swaps on alternate lines, giving a checkered mix. first_line is
    // the line the picture starts on, so the parity follows its position and not its own top edge.
    const bool odd = (first_line + y) % 2 != 0;
    for (int x = 0; x < width; ++x) {
      const ColourPair pair = table[picture.at(x, y) & 15];
      // Each pixel becomes two dots side by side, which is why the buffer has twice the width: 8
      // by 8 pixels take 8 * 2 * 8 * 3 = 384 bytes.
      for (const std::uint8_t c :
           {odd ? pair.second : pair.first, odd ? pair.first : pair.second}) {
        const std::uint32_t hex = host::kRgbiPalette[c & 15];
        rgb[at++] = static_cast<std::uint8_t>(hex >> 16);
        rgb[at++] = static_cast<std::uint8_t>(hex >> 8);
        rgb[at++] = static_cast<std::uint8_t>(hex);
      }
    }
  }
  return rgb;
}

// The palette lists the mixes in number order, so index k shows colour k, the arrangement
// ColourNumbersOf keeps as it is when given the same table.
Result<std::vector<std::uint8_t>> ColourNumberPng(const Picture& picture,
                                                  const ColourTable& table) {
  const auto mixes = EgaMixes(table);
  return EncodeIndexedPng(picture.width(), picture.lines, picture.pixels, mixes);
}

}  // namespace pp::kit
