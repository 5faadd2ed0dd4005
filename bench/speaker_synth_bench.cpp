#include <benchmark/benchmark.h>

#include <vector>

#include "host/speaker_synth.h"

namespace {

using pp::platform::kPitHz;
using pp::platform::SpeakerEvent;

// One second of a tune of short notes: what a live host renders each second.
void BM_SpeakerSynthOneSecond(benchmark::State& state) {
  std::vector<SpeakerEvent> events;
  for (int i = 0; i < 16; ++i) {
    events.push_back({static_cast<pp::platform::Cycles>(i) * kPitHz / 16, 200.0 + 150.0 * i});
  }
  for (auto _ : state) {
    std::vector<std::int16_t> samples = pp::host::SynthesizeSpeaker(events, kPitHz);
    benchmark::DoNotOptimize(samples.data());
  }
  state.SetItemsProcessed(state.iterations() * pp::host::kSampleRateHz);
}
BENCHMARK(BM_SpeakerSynthOneSecond);

}  // namespace
