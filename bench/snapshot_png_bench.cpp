// A snapshot written as the headless runner writes it (colour numbers packed four bits a pixel,
// as ScanOutPacked gives them), and the same screen from its colours as a screenshot is: a real
// screen of the demo (one of its expected pictures), the time per file and the file's size (the
// png_bytes counter).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

#include <algorithm>

#include "host/palette.h"
#include "host/png_writer.h"

namespace {

namespace fs = std::filesystem;

// The screen's colours as RGBI colour numbers, two to a byte, the left one high.
pp::host::PackedFrame Packed(const pp::host::Frame& frame) {
  pp::host::PackedFrame packed{frame.width,
                               frame.height,
                               4,
                               {pp::host::kRgbiPalette.begin(), pp::host::kRgbiPalette.end()},
                               {}};
  packed.rows.assign(static_cast<std::size_t>(frame.width + 1) / 2 * frame.height, 0);
  const std::size_t row_bytes = packed.rows.size() / frame.height;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const std::uint32_t rgb = frame.rgb[static_cast<std::size_t>(y) * frame.width + x];
      const auto colour = static_cast<std::uint8_t>(
          std::find(pp::host::kRgbiPalette.begin(), pp::host::kRgbiPalette.end(), rgb) -
          pp::host::kRgbiPalette.begin());
      packed.rows[y * row_bytes + x / 2] |= static_cast<std::uint8_t>(colour << (x % 2 ? 0 : 4));
    }
  }
  return packed;
}

template <typename Write>
void BM_Png(benchmark::State& state, const char* picture, Write write) {
  const std::optional<pp::host::Frame> frame =
      pp::host::ReadPng(fs::path(PP_SOURCE_DIR) / "tests/demo/expected" / picture);
  if (!frame) {
    state.SkipWithError("the demo's expected picture cannot be read");
    return;
  }
  const pp::host::PackedFrame packed = Packed(*frame);
  const fs::path out =
      fs::temp_directory_path() / ("pp-snapshot-bench-" + std::to_string(::getpid()) + ".png");
  std::string error;
  for (auto _ : state) {
    if (!write(out, *frame, packed, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  std::error_code ec;
  state.counters["png_bytes"] = static_cast<double>(fs::file_size(out, ec));
  fs::remove(out, ec);
}

void BM_SnapshotPng(benchmark::State& state, const char* picture) {
  BM_Png(state, picture,
         [](const fs::path& out, const pp::host::Frame&, const pp::host::PackedFrame& packed,
            std::string* error) { return pp::host::WritePng(out, packed, error); });
}
void BM_ScreenshotPng(benchmark::State& state, const char* picture) {
  BM_Png(state, picture,
         [](const fs::path& out, const pp::host::Frame& frame, const pp::host::PackedFrame&,
            std::string* error) { return pp::host::WritePng(out, frame, error); });
}
BENCHMARK_CAPTURE(BM_SnapshotPng, episode_opening, "episode1.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SnapshotPng, story_end, "end.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenshotPng, story_end, "end.png")->Unit(benchmark::kMillisecond);

}  // namespace
