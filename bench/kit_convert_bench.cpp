// The picture converter on a full-screen RGB picture, plain and dithered.
#include <benchmark/benchmark.h>

#include "kit/picture_converter.h"

namespace {

// Red rises from 0 at the left to 255 at x = 319, green likewise down to y = 199, and blue runs
// along the diagonals, wrapping to 0 after 255. Pixels go in row by row, three bytes each.
pp::kit::PngImage Gradient() {
  pp::kit::PngImage image{320, 200, false, {}, {}};
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      image.pixels.push_back(static_cast<std::uint8_t>(x * 255 / 319));
      image.pixels.push_back(static_cast<std::uint8_t>(y * 255 / 199));
      image.pixels.push_back(static_cast<std::uint8_t>((x + y) % 256));
    }
  }
  return image;
}

void BM_ConvertFullScreen(benchmark::State& state) {
  const pp::kit::PngImage image = Gradient();
  const pp::kit::ColourTable table = pp::kit::IdentityColourFile().tables[0];
  const bool dither = state.range(0) != 0;
  for (auto _ : state) {
    auto conversion = pp::kit::ConvertImage(image, table, dither);
    benchmark::DoNotOptimize(conversion);
  }
}
// Argument 0 times the plain conversion and 1 the dithered one.
BENCHMARK(BM_ConvertFullScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
