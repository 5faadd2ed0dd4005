// A snapshot written as the headless runner writes it, from a real screen of the demo (one of
// its expected pictures): the time per file and the file's size (the png_bytes counter).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

#include "host/png_writer.h"

namespace {

namespace fs = std::filesystem;

void BM_SnapshotPng(benchmark::State& state, const char* picture) {
  const std::optional<pp::host::Frame> frame =
      pp::host::ReadPng(fs::path(PP_SOURCE_DIR) / "tests/demo/expected" / picture);
  if (!frame) {
    state.SkipWithError("the demo's expected picture cannot be read");
    return;
  }
  const fs::path out =
      fs::temp_directory_path() / ("pp-snapshot-bench-" + std::to_string(::getpid()) + ".png");
  std::string error;
  for (auto _ : state) {
    if (!pp::host::WritePng(out, *frame, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  std::error_code ec;
  state.counters["png_bytes"] = static_cast<double>(fs::file_size(out, ec));
  fs::remove(out, ec);
}
BENCHMARK_CAPTURE(BM_SnapshotPng, episode_opening, "episode1.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SnapshotPng, story_end, "end.png")->Unit(benchmark::kMillisecond);

}  // namespace
