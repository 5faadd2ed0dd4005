// The whole demo walkthrough in the headless runner: how many seconds of machine time one wall
// second plays (the machine_s_per_wall_s counter).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "demo/demo_files.h"
#include "frame/entry.h"
#include "headless/runner.h"
#include "platform/machine.h"

namespace {

namespace fs = std::filesystem;

// The script and the demo's files are loaded once, before the timed loop. Each iteration then
// clears the folders and makes a new machine, so nothing saved by one run reaches the next.
void BM_DemoWalkthrough(benchmark::State& state) {
  std::vector<pp::headless::ScriptStep> script;
  std::string error;
  if (!pp::headless::LoadInputScript(PP_SOURCE_DIR "/tests/demo/walkthrough.txt", &script,
                                     &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The process id keeps two benchmarks running at once out of each other's folders.
  const fs::path root = fs::temp_directory_path() / ("pp-demo-bench-" + std::to_string(::getpid()));
  const auto files = pp::demo::DemoFiles();
  double machine_seconds = 0;
  for (auto _ : state) {
    fs::remove_all(root);
    pp::platform::MachineConfig config = pp::platform::DefaultMachineConfig();
    config.data_files = files;
    config.save_dir = root / "save";
    fs::create_directories(config.save_dir);
    pp::platform::Machine machine(config);
    pp::headless::HeadlessOptions options;
    options.script = script;
    options.snapshots_dir = root / "snaps";
    fs::create_directories(options.snapshots_dir);
    std::ostringstream log;
    const int status = pp::headless::RunHeadless(
        machine, options,
        [](pp::platform::Machine& m) -> int {
          pp::RunProgram(m, {"E", "PP"});
        },
        log);
    // Leaving by break rather than return still removes the folder below.
    if (status != 0) {
      state.SkipWithError(("the walkthrough ended with status " + std::to_string(status)).c_str());
      break;
    }
    // The clock counts kPitHz ticks to the second, so this adds the run's length in machine
    // seconds.
    machine_seconds += static_cast<double>(machine.clock.Now()) / pp::platform::kPitHz;
  }
  fs::remove_all(root);
  // One sum is reported twice, per iteration and per second: 10 runs of 60 machine seconds in 5
  // wall seconds would give 60 here and 120 below.
  state.counters["machine_s"] =
      benchmark::Counter(machine_seconds, benchmark::Counter::kAvgIterations);
  state.counters["machine_s_per_wall_s"] =
      benchmark::Counter(machine_seconds, benchmark::Counter::kIsRate);
}
// UseRealTime makes the rate counter divide by wall time instead of processor time.
BENCHMARK(BM_DemoWalkthrough)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
