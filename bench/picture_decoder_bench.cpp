// The picture decoder on a full-screen picture: one whose neighbouring lines share colour bytes
// (the pattern memo mostly hits) and one whose every line has a new colour byte.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <vector>

#include "kit/picture.h"
#include "kit/picture_bank.h"
#include "pictures/picture_bank.h"
#include "pictures/picture_decoder.h"
#include "platform/machine.h"
#include "program/program.h"

namespace {

struct Rig {
  explicit Rig(const pp::kit::Picture& picture)
      : machine(pp::platform::DefaultMachineConfig()), p(machine), bank(33000, 0) {
    const std::vector<std::uint8_t> file = *pp::kit::EncodePictureBank({{1, picture}});
    std::copy(file.begin() + 5, file.end(), bank.begin());
    p.pictures.ImageBank = bank;
    p.pictures.bank_bytes_loaded = static_cast<std::uint16_t>(file.size() - 5);
    line_buffer.resize(32000);
    p.pictures.LineBuffer = line_buffer;
  }
  pp::platform::Machine machine;
  pp::Program p;
  std::vector<std::uint8_t> bank;
  std::vector<std::uint8_t> line_buffer;
};

// Colour bands 8 lines tall with a two-colour pattern in them.
pp::kit::Picture Banded() {
  pp::kit::Picture picture{40, 200, {}};
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      picture.pixels.push_back(static_cast<std::uint8_t>((x + y) % 5 == 0 ? y / 8 % 16 : x / 64));
    }
  }
  return picture;
}

// Each line's pair of colours differs from the line above.
pp::kit::Picture Changing() {
  pp::kit::Picture picture{40, 200, {}};
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      picture.pixels.push_back(
          static_cast<std::uint8_t>((x + y) % 3 == 0 ? (y + x / 8) % 16 : (y * 7 + 3) % 16));
    }
  }
  return picture;
}

void Decode(benchmark::State& state, const pp::kit::Picture& picture) {
  Rig rig(picture);
  for (auto _ : state) {
    benchmark::DoNotOptimize(pp::PictureDecoder(rig.p, pp::kDataAreaStart));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 40 * 200);  // cell lines
}

void BM_PictureDecoderBanded(benchmark::State& state) {
  Decode(state, Banded());
}
BENCHMARK(BM_PictureDecoderBanded);

void BM_PictureDecoderChangingColours(benchmark::State& state) {
  Decode(state, Changing());
}
BENCHMARK(BM_PictureDecoderChangingColours);

}  // namespace
