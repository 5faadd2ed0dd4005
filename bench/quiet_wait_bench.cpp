// A second of machine time waiting for a key with a centred stick, as the web page's host runs
// it: with the host quiet until the key (its empty polls made in steps), and with the host
// taking its turn at every poll. The host_turns counter is the host's turns per waiting second.
#include <benchmark/benchmark.h>

#include "interaction/input.h"
#include "platform/machine.h"
#include "program/program.h"

namespace {

class KeyAfterHost final : public pp::platform::HostHooks {
 public:
  KeyAfterHost(pp::platform::Cycles key_at, bool quiet) : key_at_(key_at), quiet_(quiet) {}
  void OnConsolePoll(pp::platform::Machine& machine) override {
    ++turns;
    if (machine.clock.Now() >= key_at_ && machine.console.Empty()) machine.console.PushByte('k');
  }
  pp::platform::Cycles QuietUntil(pp::platform::Machine&) override { return quiet_ ? key_at_ : 0; }
  std::uint64_t turns = 0;

 private:
  pp::platform::Cycles key_at_;
  bool quiet_;
};

void BM_QuietWait(benchmark::State& state) {
  const bool quiet = state.range(0) != 0;
  pp::platform::Machine machine(pp::platform::DefaultMachineConfig());
  pp::Program p(machine);
  std::uint64_t turns = 0;
  double waited_s = 0;
  for (auto _ : state) {
    const pp::platform::Cycles start = machine.clock.Now();
    KeyAfterHost host(start + pp::platform::kPitHz, quiet);
    machine.SetHost(&host);
    benchmark::DoNotOptimize(pp::WaitKey(p));
    machine.SetHost(nullptr);
    turns += host.turns;
    waited_s += static_cast<double>(machine.clock.Now() - start) / pp::platform::kPitHz;
  }
  state.counters["host_turns"] =
      benchmark::Counter(static_cast<double>(turns) / waited_s, benchmark::Counter::kDefaults);
}
BENCHMARK(BM_QuietWait)->ArgName("quiet")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
