// The kit's writers on the largest inputs: a full-screen picture (its run-length packets are
// chosen by a shortest-path search over each stream) and a world file.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "kit/picture.h"
#include "kit/run_length.h"
#include "kit/world_file.h"

namespace {

// A 40 x 200 picture of two-colour segments whose colours change every few lines.
pp::kit::Picture TexturedPicture() {
  pp::kit::Picture p = pp::kit::SolidPicture(40, 200, 1);
  for (int y = 0; y < p.lines; ++y) {
    for (int x = 0; x < p.width(); ++x) {
      if ((x + y) % 3 == 0) p.pixels[y * p.width() + x] = static_cast<std::uint8_t>((y / 5) % 16);
    }
  }
  return p;
}

void BM_EncodeFullScreenPicture(benchmark::State& state) {
  const pp::kit::Picture picture = TexturedPicture();
  for (auto _ : state) benchmark::DoNotOptimize(pp::kit::EncodePicture(picture));
}
BENCHMARK(BM_EncodeFullScreenPicture);

void BM_EncodeRunLengthNoise(benchmark::State& state) {
  std::vector<std::uint8_t> bytes(8000);
  std::uint32_t seed = 1;
  for (auto& b : bytes) {
    seed = seed * 1103515245 + 12345;
    b = static_cast<std::uint8_t>((seed >> 16) % 3);
  }
  for (auto _ : state) benchmark::DoNotOptimize(pp::kit::EncodeRunLength(bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 8000);
}
BENCHMARK(BM_EncodeRunLengthNoise);

void BM_WriteAndReadWorldFile(benchmark::State& state) {
  pp::kit::World world;
  for (auto& s : world.states) s.metText = 3;
  for (auto _ : state) {
    auto file = pp::kit::WriteWorldFile(world);
    benchmark::DoNotOptimize(pp::kit::ReadWorldFile(*file));
  }
}
BENCHMARK(BM_WriteAndReadWorldFile);

}  // namespace
