// The CGA, PC1512, Tandy and Hercules drivers' picture paths, one benchmark per adapter (the
// argument): rendering a picture-window picture into BackBuffer, showing it, and drawing a
// story picture straight onto the screen.
#include <benchmark/benchmark.h>

#include <array>

#include "driver_rig.h"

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

struct Rig : pp::bench::DriverRig {
  explicit Rig(const Adapter& adapter) : DriverRig(adapter.kind, adapter.letter) {}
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
