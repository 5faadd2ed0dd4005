// The CGA, PC1512, Tandy and Hercules drivers' picture paths, one benchmark per adapter (the
// argument): rendering a picture-window picture into BackBuffer, showing it, and drawing a
// story picture straight onto the screen.
#include <benchmark/benchmark.h>

#include <array>

#include "driver_rig.h"
#include "format/adapters.h"

namespace {

// The adapters after the default one in the catalogue (format/adapters.h), by the argument.
constexpr int kOtherAdapters = static_cast<int>(pp::kAdapters.size()) - 1;

struct Rig : pp::bench::DriverRig {
  explicit Rig(std::int64_t other)
      : DriverRig(pp::kAdapters[1 + other].kind, pp::kAdapters[1 + other].letter) {}
};

void BM_DrawPictureWindow(benchmark::State& state) {
  Rig rig(state.range(0));
  for (auto _ : state) {
    rig.p.display.Driver.DrawPictureWindow(rig.p);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 40 * 144);  // cell lines
}
BENCHMARK(BM_DrawPictureWindow)->DenseRange(0, kOtherAdapters - 1);

void BM_ShowPictureWindow(benchmark::State& state) {
  Rig rig(state.range(0));
  rig.p.display.Driver.DrawPictureWindow(rig.p);
  for (auto _ : state) rig.p.display.Driver.ShowPictureWindow(rig.p);
  state.SetItemsProcessed(state.iterations() * 40 * 144);  // cell lines
}
BENCHMARK(BM_ShowPictureWindow)->DenseRange(0, kOtherAdapters - 1);

void BM_DrawPictureAt(benchmark::State& state) {
  Rig rig(state.range(0));
  // A story picture of 160 x 72, the size of a quarter of the picture window.
  for (auto _ : state) rig.p.display.Driver.DrawPictureAt(rig.p, 80, 32, 160, 72);
  state.SetItemsProcessed(state.iterations() * 20 * 72);  // cell lines
}
BENCHMARK(BM_DrawPictureAt)->DenseRange(0, kOtherAdapters - 1);

}  // namespace
