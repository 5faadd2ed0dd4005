// A full EGA frame's scan-out beside a plain copy of as many bytes as the frame holds, so one
// run shows what the plane decoding costs over moving the pixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "host/scan_out.h"
#include "platform/address_space.h"
#include "platform/clock.h"
#include "platform/ports.h"
#include "platform/video_adapter.h"

namespace {

constexpr std::size_t kFrameBytes = 640 * 200 * 4;

void BM_ScanOutEgaFrame(benchmark::State& state) {
  pp::platform::Clock clock;
  pp::platform::PortBus ports(clock, 0);
  pp::platform::AddressSpace memory;
  auto ega = pp::platform::MakeVideoAdapter(pp::platform::AdapterKind::kEga, memory, ports);
  ega->SetMode(0x0E);
  // A different byte in each plane at each offset, so no plane reads as a constant.
  for (int p = 0; p < 4; ++p) {
    ports.Out(0x3C4, 2);
    ports.Out(0x3C5, static_cast<std::uint8_t>(1 << p));
    for (std::uint16_t at = 0; at < 16000; ++at) {
      memory.Write8(0xA000, at, static_cast<std::uint8_t>(at * (p + 3) + p));
    }
  }
  pp::host::Frame frame;
  for (auto _ : state) {
    pp::host::ScanOut(*ega, frame);
    benchmark::DoNotOptimize(frame.rgb.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
}
BENCHMARK(BM_ScanOutEgaFrame);

void BM_CopyFrameBytes(benchmark::State& state) {
  std::vector<std::uint8_t> from(kFrameBytes, 0x5A);
  std::vector<std::uint8_t> to(kFrameBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kFrameBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
}
BENCHMARK(BM_CopyFrameBytes);

}  // namespace
