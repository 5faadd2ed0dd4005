// Input scripts: parsed, and when they parse, run through the headless key feeder on a machine
// whose program does nothing but read the console, which must receive the script's keys in order.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz/rig.h"
#include "headless/input_script.h"
#include "headless/script_host.h"
#include "host/host.h"
#include "host/run_to_exit.h"

namespace pp::fuzz {
namespace {

constexpr std::string_view kSourceName = "fuzz.txt";
// Snapshots write PNG files; a few are enough to cover them and keep an input fast.
constexpr int kMaxSnapshots = 4;
constexpr std::size_t kMaxKeys = 4096;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "input script: %s\n", what);
  std::abort();
}

void RunScript(const std::vector<headless::ScriptStep>& steps) {
  Bytes expected;
  int snapshots = 0;
  // A step in the story's own words (a zone, a choice, an expectation) needs a loaded world,
  // which this rig has none of: the run ends there as a runner failure, after the keys before it.
  int want_status = headless::kStatusScriptUsedUp;
  for (const headless::ScriptStep& step : steps) {
    if (std::holds_alternative<headless::ZoneStep>(step.action) ||
        std::holds_alternative<headless::ChooseStep>(step.action) ||
        std::holds_alternative<headless::ExpectStep>(step.action)) {
      want_status = headless::kStatusRunnerFailure;
      break;
    }
    if (const auto* key = std::get_if<headless::KeyStep>(&step.action)) {
      if (key->extended) expected.push_back(0);
      expected.push_back(key->byte);
    }
    if (std::holds_alternative<headless::SnapStep>(step.action)) ++snapshots;
  }
  if (snapshots > kMaxSnapshots || expected.size() > kMaxKeys) return;

  platform::MachineConfig config = ProcessFolders().Config(platform::AdapterKind::kEga);
  // Polls that take no time: a wait then moves the clock on at once, however long it is.
  config.poll_cost = 0;
  platform::Machine machine(config);
  headless::ScriptHost::Settings settings;
  settings.snapshots_dir = config.save_dir;
  settings.idle_poll_limit = 16;
  std::ostringstream log;
  headless::ScriptHost script(steps, settings, log);
  host::HostDriver driver(script);
  machine.SetHost(&driver);
  Bytes received;
  const int status = host::RunToExit([&]() -> int {
    for (;;) {
      if (const auto byte = machine.console.DirectInput()) received.push_back(*byte);
    }
  });
  if (status != want_status) Fail("the run ended with another status");
  machine.SetHost(nullptr);
  if (received != expected) Fail("the console did not receive the script's keys in order");
}

}  // namespace
}  // namespace pp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pp::fuzz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<pp::headless::ScriptStep> steps;
  std::string error;
  if (!pp::headless::ParseInputScript(text, kSourceName, &steps, &error)) {
    if (!steps.empty()) Fail("a refused script left steps");
    if (error.rfind(std::string(kSourceName) + ":", 0) != 0) Fail("an error without its place");
    return 0;
  }
  if (!error.empty()) Fail("an accepted script set an error");
  int line = 1;
  for (const pp::headless::ScriptStep& step : steps) {
    if (step.line < line) Fail("steps out of line order");
    line = step.line;
  }
  RunScript(steps);
  ProcessFolders().ClearSaves();
  return 0;
}
