// panelplay: the launcher. Builds the emulated PC from the command line and runs the engine on
// it, headless (input script, snapshots, recorded sound) or, once it exists, on the desktop.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "frame/entry.h"
#include "headless/runner.h"
#include "platform/machine.h"
#include "platform/program_exit.h"

namespace {

constexpr char kVersion[] = "0.1.0";

std::optional<pp::platform::AdapterKind> AdapterOf(char letter) {
  switch (letter) {
    case 'E':
      return pp::platform::AdapterKind::kEga;
    case 'C':
      return pp::platform::AdapterKind::kCga;
    case 'A':
      return pp::platform::AdapterKind::kPc1512;
    case 'T':
      return pp::platform::AdapterKind::kTandy;
    case 'H':
      return pp::platform::AdapterKind::kHercules;
    default:
      return std::nullopt;
  }
}

struct Options {
  std::string data_dir;
  std::string save_dir = ".";
  std::string adapter = "E";
  bool headless = false;
  std::string input;
  std::string snapshots_dir = ".";
  std::string record_audio;
  std::string launcher_marker{pp::kDefaultLauncherMarker.begin(), pp::kDefaultLauncherMarker.end()};
  std::optional<std::uint32_t> dos_pool_paragraphs;
  std::optional<std::uint32_t> near_heap_bytes;
};

int Run(const Options& options, const std::optional<std::vector<std::string>>& engine_args) {
  if (options.data_dir.empty()) {
    std::cerr << "panelplay: --data DIR is needed: give the folder of the story's data files "
                 "(the demo story is not built into this program yet)\n";
    return pp::headless::kStatusRunnerFailure;
  }
  if (!options.headless) {
    std::cerr << "panelplay: the desktop front end is not part of this build; running headless "
                 "(--headless)\n";
  }
  for (const std::string& dir : {options.save_dir, options.snapshots_dir}) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      std::cerr << "panelplay: cannot make the folder " << dir << ": " << ec.message() << "\n";
      return pp::headless::kStatusRunnerFailure;
    }
  }

  pp::headless::HeadlessOptions run;
  if (!options.input.empty()) {
    std::string error;
    if (!pp::headless::LoadInputScript(options.input, &run.script, &error)) {
      std::cerr << "panelplay: " << error << "\n";
      return pp::headless::kStatusRunnerFailure;
    }
  }
  run.snapshots_dir = options.snapshots_dir;
  run.record_audio = options.record_audio;

  const std::optional<pp::platform::AdapterKind> adapter = AdapterOf(options.adapter.at(0));
  if (!adapter) {
    std::cerr << "panelplay: --adapter takes E, C, A, T or H\n";
    return pp::headless::kStatusRunnerFailure;
  }
  pp::platform::MachineConfig config = pp::platform::DefaultMachineConfig();
  config.adapter = *adapter;
  config.data_dir = options.data_dir;
  config.save_dir = options.save_dir;
  if (options.dos_pool_paragraphs) config.dos_pool_paragraphs = *options.dos_pool_paragraphs;
  if (options.near_heap_bytes) config.near_heap_bytes = *options.near_heap_bytes;
  pp::platform::Machine machine(config);

  pp::ProgramSettings settings;
  settings.launcher_marker = {options.launcher_marker[0], options.launcher_marker[1]};
  // The launcher's own words: the adapter letter, then the marker the engine looks for.
  const std::vector<std::string> args =
      engine_args ? *engine_args
                  : std::vector<std::string>{options.adapter, options.launcher_marker};
  return pp::headless::RunHeadless(
      machine, run, [&](pp::platform::Machine& m) { return pp::RunProgram(m, args, settings); },
      std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  // Everything after a bare "--" goes to the engine as it stands, even nothing at all.
  std::optional<std::vector<std::string>> engine_args;
  int own_argc = argc;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--") {
      engine_args.emplace(argv + i + 1, argv + argc);
      own_argc = i;
      break;
    }
  }

  Options options;
  CLI::App app{"panelplay: an illustrated interactive story on an emulated DOS PC", "panelplay"};
  app.set_version_flag("--version", std::string("panelplay ") + kVersion);
  app.add_option("--data", options.data_dir, "the story data folder")
      ->type_name("DIR")
      ->check(CLI::ExistingDirectory.description(""));
  app.add_option("--save-dir", options.save_dir, "where saved games and the checkpoint file go")
      ->type_name("DIR")
      ->capture_default_str();
  app.add_option("--adapter", options.adapter,
                 "the display adapter: E (EGA), C (CGA), "
                 "A (PC1512), T (Tandy), H (Hercules)")
      ->type_name("E|C|A|T|H")
      ->transform(CLI::IsMember({"E", "C", "A", "T", "H"}, CLI::ignore_case).description(""))
      ->capture_default_str();
  app.add_flag("--headless", options.headless,
               "run without window or sound device, input from --input");
  app.add_option("--input", options.input, "the input script (- for standard input)")
      ->type_name("FILE");
  app.add_option("--snapshots", options.snapshots_dir, "where snap: writes its PNG files")
      ->type_name("DIR")
      ->capture_default_str();
  app.add_option("--record-audio", options.record_audio, "write the speaker's sound to a WAV file")
      ->type_name("FILE");
  app.add_option("--launcher-marker", options.launcher_marker,
                 "the two bytes the launcher puts at the start of the engine's second argument")
      ->type_name("XY")
      ->check([](const std::string& s) { return s.size() == 2 ? "" : "must be exactly two bytes"; })
      ->capture_default_str();
  // Developer settings, to make the start-up memory failures happen.
  app.add_option("--dos-pool-paragraphs", options.dos_pool_paragraphs,
                 "paragraphs DOS can give the program")
      ->group("");
  app.add_option("--near-heap-bytes", options.near_heap_bytes,
                 "bytes the program's near heap can give")
      ->group("");
  app.footer(
      "  -- ARG1 ARG2    hand the engine these arguments as they stand, in place of the adapter\n"
      "                  letter and launcher marker that the launcher passes\n\n"
      "Exit status: the engine's own; 3 when the input script is used up while the program\n"
      "waits for a key; 2 when the launcher or the headless runner fails.");

  try {
    app.parse(own_argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  try {
    return Run(options, engine_args);
  } catch (const pp::platform::ProgramExit& exit) {
    return exit.status;
  }
}
