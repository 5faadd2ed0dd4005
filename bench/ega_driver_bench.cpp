// The EGA driver's picture paths: rendering a picture-window picture into BackBuffer, copying it
// to the planes, and drawing a picture straight onto the screen.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "display/driver.h"
#include "frame/program.h"
#include "platform/machine.h"

namespace {

struct Rig {
  Rig() : machine(pp::platform::DefaultMachineConfig()), p(machine) {
    p.display.BackBuffer = Block(4000);
    p.pictures.LineBuffer = Block(4000);
    // Every colour number in use and two different colours in every pair.
    for (std::size_t i = 0; i < p.pictures.LineBuffer.size(); ++i) {
      p.pictures.LineBuffer[i] = static_cast<std::uint8_t>(i * 37 + i / 97);
    }
    for (std::size_t i = 0; i < p.display.ColourFile.size(); ++i) {
      p.display.ColourFile[i] = static_cast<std::uint8_t>((i * 7 + 1) << 4);
    }
    p.display.Driver.SetGraphicsMode(p);
  }
  std::span<std::uint8_t> Block(std::uint16_t paragraphs) {
    const std::uint16_t segment = machine.dos_memory.Allocate(paragraphs).value;
    return machine.memory.Conventional(segment, std::uint32_t{paragraphs} * 16);
  }
  pp::platform::Machine machine;
  pp::Program p;
};

void BM_EgaDrawPictureWindow(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    rig.p.display.Driver.DrawPictureWindow(rig.p);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 40 * 144);  // cell lines
}
BENCHMARK(BM_EgaDrawPictureWindow);

void BM_EgaShowPictureWindow(benchmark::State& state) {
  Rig rig;
  rig.p.display.Driver.DrawPictureWindow(rig.p);
  for (auto _ : state) rig.p.display.Driver.ShowPictureWindow(rig.p);
  state.SetBytesProcessed(state.iterations() * 4 * 11520);
}
BENCHMARK(BM_EgaShowPictureWindow);

void BM_EgaDrawPictureAt(benchmark::State& state) {
  Rig rig;
  // A story picture of 160 x 72, the size of a quarter of the picture window.
  for (auto _ : state) rig.p.display.Driver.DrawPictureAt(rig.p, 80, 32, 160, 72);
  state.SetItemsProcessed(state.iterations() * 20 * 72);  // cell lines
}
BENCHMARK(BM_EgaDrawPictureAt);

}  // namespace
