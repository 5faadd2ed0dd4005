// The CGA, PC1512, Tandy and Hercules drivers' picture paths, one benchmark per adapter (the
// argument): rendering a picture-window picture into BackBuffer, showing it, and drawing a
// story picture straight onto the screen.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "display/driver.h"
#include "frame/program.h"
#include "platform/machine.h"

namespace {

struct Adapter {
  pp::platform::AdapterKind kind;
  char letter;
};
constexpr std::array<Adapter, 4> kAdapters = {{
    {pp::platform::AdapterKind::kCga, 'C'},
    {pp::platform::AdapterKind::kPc1512, 'A'},
    {pp::platform::AdapterKind::kTandy, 'T'},
    {pp::platform::AdapterKind::kHercules, 'H'},
}};

pp::platform::MachineConfig ConfigFor(pp::platform::AdapterKind kind) {
  pp::platform::MachineConfig config = pp::platform::DefaultMachineConfig();
  config.adapter = kind;
  return config;
}

struct Rig {
  explicit Rig(const Adapter& adapter) : machine(ConfigFor(adapter.kind)), p(machine) {
    pp::SelectDisplayDriver(p, adapter.letter);
    p.display.BackBuffer = Block(p.display.BackBufferSize);
    p.pictures.LineBuffer = Block(p.display.LineBufferSize);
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

void BM_DrawPictureWindow(benchmark::State& state) {
  Rig rig(kAdapters[state.range(0)]);
  for (auto _ : state) {
    rig.p.display.Driver.DrawPictureWindow(rig.p);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 40 * 144);  // cell lines
}
BENCHMARK(BM_DrawPictureWindow)->DenseRange(0, 3);

void BM_ShowPictureWindow(benchmark::State& state) {
  Rig rig(kAdapters[state.range(0)]);
  rig.p.display.Driver.DrawPictureWindow(rig.p);
  for (auto _ : state) rig.p.display.Driver.ShowPictureWindow(rig.p);
  state.SetItemsProcessed(state.iterations() * 40 * 144);  // cell lines
}
BENCHMARK(BM_ShowPictureWindow)->DenseRange(0, 3);

void BM_DrawPictureAt(benchmark::State& state) {
  Rig rig(kAdapters[state.range(0)]);
  // A story picture of 160 x 72, the size of a quarter of the picture window.
  for (auto _ : state) rig.p.display.Driver.DrawPictureAt(rig.p, 80, 32, 160, 72);
  state.SetItemsProcessed(state.iterations() * 20 * 72);  // cell lines
}
BENCHMARK(BM_DrawPictureAt)->DenseRange(0, 3);

}  // namespace
