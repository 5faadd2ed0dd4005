// The libretro core through the tests' front end: a frame while the game waits at a prompt (the
// goal is under 50 us, since a handheld runs it 60 times a second with nothing to do), and what
// a save state costs to write (rewind writes one a frame) and to load: from a moment the game
// kept of its own recent past (what rewind and run-ahead load), or from the start (a state of
// another session: a replay of every input since the start, growing with the time played).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "headless/runner.h"
#include "libretro/libretro_front_end.h"

namespace pp {
namespace {

namespace fs = std::filesystem;

// The frames the last state loaded played again, from the core's log.
double FramesPlayedAgain(const testing::LibretroFrontEnd& fe) {
  for (auto line = fe.log_.rbegin(); line != fe.log_.rend(); ++line) {
    const std::size_t at = line->find(" frames played again");
    if (at != std::string::npos) return std::stod(line->substr(line->rfind(' ', at - 1) + 1));
  }
  return -1;
}

struct Fixture {
  fs::path root = fs::temp_directory_path() / ("pp-libretro-bench-" + std::to_string(::getpid()));
  std::unique_ptr<testing::LibretroFrontEnd> fe;
  // Played `steps` steps of the demo walkthrough.
  explicit Fixture(std::size_t steps) {
    fs::remove_all(root);
    fe = std::make_unique<testing::LibretroFrontEnd>(root);
    fe->Load(std::nullopt);
    std::vector<headless::ScriptStep> script;
    std::string error;
    headless::LoadInputScript(std::string(PP_SOURCE_DIR) + "/tests/demo/walkthrough.txt", &script,
                              &error);
    script.resize(std::min(steps, script.size()));
    fe->Play(script, [](const std::string&, const testing::CoreFrame&) {});
    fe->Settle();
  }
  ~Fixture() {
    fe.reset();
    fs::remove_all(root);
  }
};

// Waiting at the title page (no tune), or at episode 0's first choice with its tune playing
// (second argument 1) or turned off with the game's F1 (0): the speaker's synthesis is most of
// a frame's cost while a tune plays.
void BM_RetroRunAtAPrompt(benchmark::State& state) {
  Fixture f(static_cast<std::size_t>(state.range(0)));
  if (state.range(1) == 0) {
    f.fe->keyboard_(true, RETROK_F1, 0, 0);
    f.fe->keyboard_(false, RETROK_F1, 0, 0);
    f.fe->Settle();
  }
  for (auto _ : state) f.fe->Run();
}
BENCHMARK(BM_RetroRunAtAPrompt)
    ->Args({0, 0})
    ->Args({12, 0})
    ->Args({12, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_SerializeState(benchmark::State& state) {
  Fixture f(200);
  std::vector<std::uint8_t> bytes(f.fe->api().serialize_size());
  for (auto _ : state) benchmark::DoNotOptimize(f.fe->api().serialize(bytes.data(), bytes.size()));
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SerializeState)->Unit(benchmark::kMicrosecond);

// Loading a state after that many steps of the walkthrough (its whole length is about 600),
// from a moment of the game's own (second argument 0) or, after a restart, from the start (1).
void BM_UnserializeState(benchmark::State& state) {
  Fixture f(static_cast<std::size_t>(state.range(0)));
  std::vector<std::uint8_t> bytes(f.fe->api().serialize_size());
  f.fe->api().serialize(bytes.data(), bytes.size());
  for (auto _ : state) {
    if (state.range(1) == 1) {
      state.PauseTiming();
      f.fe->api().reset();
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(f.fe->api().unserialize(bytes.data(), bytes.size()));
  }
  // The machine time replayed: the state's frame count (after magic, format, build and story).
  std::uint32_t frames = 0;
  for (int i = 0; i < 4; ++i) frames |= std::uint32_t{bytes[28 + i]} << (8 * i);
  state.counters["played_s"] = frames / 60.0;
  state.counters["again_s"] = FramesPlayedAgain(*f.fe) / 60.0;
}
BENCHMARK(BM_UnserializeState)
    ->Args({12, 0})
    ->Args({200, 0})
    ->Args({600, 0})
    ->Args({12, 1})
    ->Args({200, 1})
    ->Args({600, 1})
    ->Unit(benchmark::kMillisecond);

// One frame of RetroArch's run-ahead by two frames, at a command: a state written, two frames
// run, the state loaded.
void BM_RunAheadFrame(benchmark::State& state) {
  Fixture f(200);
  std::vector<std::uint8_t> bytes(f.fe->api().serialize_size());
  for (auto _ : state) {
    f.fe->api().serialize(bytes.data(), bytes.size());
    f.fe->Run();
    f.fe->Run();
    benchmark::DoNotOptimize(f.fe->api().unserialize(bytes.data(), bytes.size()));
  }
  state.counters["again_frames"] = FramesPlayedAgain(*f.fe);
}
BENCHMARK(BM_RunAheadFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pp
