// The EGA driver's picture paths: rendering a picture-window picture into BackBuffer, copying it
// to the planes, and drawing a picture straight onto the screen.
#include <benchmark/benchmark.h>

#include "driver_rig.h"
#include "format/adapters.h"

namespace {

// The EGA: the adapter and driver a program starts with.
struct Rig : pp::bench::DriverRig {
  Rig() : DriverRig(pp::AdapterKind::kEga, pp::AdapterOf(pp::AdapterKind::kEga).letter) {}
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
