#pragma once
// The launcher's command line: every option of panelplay, read into one struct.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "format/adapters.h"
#include "frame/entry.h"

namespace pp::launcher {

struct Options {
  std::string data_dir;
  // Empty: the current folder headless, the story's XDG data folder on the desktop.
  std::string save_dir;
  std::string adapter = std::string(1, DefaultAdapter().letter);
  bool headless = false;
  std::string input;
  std::string snapshots_dir = ".";
  std::string record_audio;
  std::string transcript;
  bool speak = false;
  std::string launcher_marker{kDefaultLauncherMarker.begin(), kDefaultLauncherMarker.end()};
  std::optional<std::uint32_t> dos_pool_paragraphs;
  std::optional<std::uint32_t> near_heap_bytes;
  // The desktop's settings given on the command line, over the config file's.
  bool adapter_given = false;
  bool marker_given = false;
  std::optional<int> scale;
  std::string filter;
  bool fullscreen = false;
  std::optional<int> volume;
  bool mute = false;
  std::string mono_tint;
  std::string renderer;
  bool trace_frames = false;
  // Rebuild the sources named by --data when they change (desktop).
  bool watch = false;
  // --start EPISODE[:STATE] and the --flag names (launcher/start_option.h).
  std::string start;
  std::vector<std::string> flags;
  // --language LL: the player's language; the story plays in its translation into LL.
  std::string language;
};

struct CommandLine {
  Options options;
  // Everything after a bare "--", for the engine as it stands (even nothing at all); nullopt
  // without "--".
  std::optional<std::vector<std::string>> engine_args;
};

// Reads the command line. nullopt when the run ends here, with *status its exit status: 0 after
// --help or --version, 2 after a usage error's one line.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, int* status);

}  // namespace pp::launcher
