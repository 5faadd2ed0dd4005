// panelplay: the launcher. Builds the emulated PC from the command line (and, for the desktop,
// the config file) and runs the engine on it, in a window or headless (input script, snapshots,
// recorded sound).
#include <CLI/CLI.hpp>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/close_program.h"
#include "app/key_card.h"
#include "app/settings.h"
#include "app/source_story.h"
#include "app/source_watch.h"
#include "app/start_option.h"
#include "command_line/parse_error.h"
#include "command_line/printable.h"
#include "demo/demo_files.h"
#include "frame/entry.h"
#include "frame/main_loop.h"
#include "frame/restart.h"
#include "headless/episode_files.h"
#include "headless/runner.h"
#include "headless/save_folder.h"
#include "headless/story_source.h"
#include "host/run_to_exit.h"
#include "platform/machine.h"
#include "platform/memory_folder.h"
#include "program/program.h"
#include "version/version.h"
#if PP_HAVE_SDL
#include "app/sdl_desktop.h"
#else
#include "app/desktop_handover.h"
#endif

namespace {

// The status the engine's entry ends with when its two words are not the launcher's.
constexpr int kEngineRefusedWordsStatus = 1;

// What the command line gives. The parser in main writes into these members; an unset optional, or
// an empty filter, tint or renderer, means the option was not given and the config file's value
// stands. Run takes its own copy because it overwrites the adapter, the marker and the save folder
// with the settled values.
struct Options {
  std::string data_dir;
  // Empty: the current folder headless, the story's XDG data folder on the desktop.
  std::string save_dir;
  // One letter. The check in main ignores case and stores the listed form, so "h" on the command
  // line arrives as "H"; Run reads only the first character.
  std::string adapter = "E";
  bool headless = false;
  std::string input;
  std::string snapshots_dir = ".";
  std::string record_audio;
  // Three cases: empty writes no transcript, "-" means standard output, and other text is the name
  // of a file.
  std::string transcript;
  bool speak = false;
  // Two bytes long: Run indexes both, and main's check refuses a typed marker of another length.
  std::string launcher_marker{pp::kDefaultLauncherMarker.begin(), pp::kDefaultLauncherMarker.end()};
  std::optional<std::uint32_t> dos_pool_paragraphs;
  std::optional<std::uint32_t> near_heap_bytes;
  // The desktop's settings given on the command line, over the config file's.
  bool adapter_given = false;
  // This and adapter_given are set in main from how often the option occurred. Both options have
  // defaults, so the text alone cannot tell a typed "E" from an untouched one.
  bool marker_given = false;
  std::optional<int> scale;
  std::string filter;
  bool fullscreen = false;
  // Optional so that --volume 0 counts as given, while leaving the option out keeps the config
  // file's volume.
  std::optional<int> volume;
  bool mute = false;
  std::string mono_tint;
  std::string renderer;
  bool trace_frames = false;
  // Rebuild the sources named by --data when they change (desktop).
  bool watch = false;
  // --start EPISODE[:STATE] and the --flag names (app/start_option.h).
  std::string start;
  std::vector<std::string> flags;
};

#if PP_HAVE_SDL
// The config file's settings with the command line's over them; messages go to standard error.
pp::app::Settings DesktopSettings(const Options& options, const pp::app::XdgDirs& dirs) {
  pp::app::LoadedSettings loaded = pp::app::LoadSettings(pp::app::ConfigFilePath(dirs));
  // A message does not stop the start: the settings that were loaded are used all the same.
  for (const std::string& message : loaded.messages) std::cerr << message << "\n";
  pp::app::Settings s = loaded.settings;
  // Copied only when typed. Without the test the default "E" would replace an adapter "H" chosen
  // in the config file.
  if (options.adapter_given) s.adapter = options.adapter.at(0);
  if (options.marker_given) s.launcher_marker = options.launcher_marker;
  if (options.scale) s.scale = *options.scale;
  // No branch for an unknown word is needed here or for the tint and renderer: main's checks
  // refuse one during the parse, and an option left out matches none of the names and keeps the
  // loaded value.
  if (options.filter == "sharp") s.filter = pp::app::Filter::kSharp;
  if (options.filter == "nearest") s.filter = pp::app::Filter::kNearest;
  if (options.filter == "smooth") s.filter = pp::app::Filter::kSmooth;
  // The plain flags can only switch on. When the config file already has fullscreen, mute or
  // speaking on, leaving the flag out does not switch it off.
  if (options.fullscreen) s.fullscreen = true;
  if (options.volume) s.volume = *options.volume;
  if (options.mute) s.mute = true;
  if (options.mono_tint == "white") s.mono_tint = pp::app::MonoTint::kWhite;
  if (options.mono_tint == "green") s.mono_tint = pp::app::MonoTint::kGreen;
  if (options.mono_tint == "amber") s.mono_tint = pp::app::MonoTint::kAmber;
  if (options.renderer == "software") s.renderer = pp::app::Renderer::kSoftware;
  if (options.renderer == "gpu") s.renderer = pp::app::Renderer::kGpu;
  if (options.speak) s.speak = true;
  return s;
}
#endif

// Settles the options, finds or builds the story, prepares the save folder and the machine, then
// plays in the window or headless. The desktop's settings come first because the folder, adapter
// and story steps read the values they settle. A step that fails prints a message and returns
// kStatusRunnerFailure before the engine starts.
int Run(Options options, const std::optional<std::vector<std::string>>& engine_args) {
  const pp::app::XdgDirs dirs =
      pp::app::XdgDirsFrom([](const char* name) -> const char* { return std::getenv(name); });
  // Without --data the built-in demo story plays.
  const std::string story =
      options.data_dir.empty() ? "demo" : pp::app::StoryName(options.data_dir);
  // Keeps its default values in a headless run, which does not read the config file.
  pp::app::Settings desktop;
  if (!options.headless) {
#if PP_HAVE_SDL
    desktop = DesktopSettings(options, dirs);
    // Written back so that the steps shared with headless runs need only look at the options: with
    // "H" in the config file and no --adapter, the adapter check, the story choice and the
    // engine's first argument then use "H".
    options.adapter = std::string(1, desktop.adapter);
    options.launcher_marker = desktop.launcher_marker;
    if (options.save_dir.empty()) options.save_dir = pp::app::DefaultSaveDir(dirs, story).string();
#else
    // Reached only when the hand-over tried in main has returned.
    std::cerr << "panelplay: this build has no desktop front end (built without SDL); "
                 "use --headless\n";
    return pp::headless::kStatusRunnerFailure;
#endif
  }
  if (options.headless) pp::headless::KeepHeapForTheRun();
  // Comes after the desktop's default, which must win in the window; a headless run given no
  // --save-dir gets the current folder here.
  if (options.save_dir.empty()) options.save_dir = ".";
  std::vector<std::string> folders = {options.save_dir};
  if (options.headless) folders.push_back(options.snapshots_dir);
  for (const std::string& dir : folders) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The error code is tested, not the function's result: create_directories also returns false
    // when the folder already exists, which is no failure.
    if (ec) {
      std::cerr << "panelplay: cannot make the folder " << dir << ": " << ec.message() << "\n";
      return pp::headless::kStatusRunnerFailure;
    }
  }

  // Main's check covers only a typed letter. In the window the letter may have come from the
  // config file, so it is looked up here before the machine is configured with it.
  const std::optional<pp::platform::AdapterKind> adapter =
      pp::platform::AdapterForLetter(options.adapter.at(0));
  if (!adapter) {
    std::cerr << "panelplay: --adapter takes E, C, A, T or H\n";
    return pp::headless::kStatusRunnerFailure;
  }
  // The story: a data folder, or a zip or floppy image holding one, perhaps in a folder inside,
  // or a folder of the kit's sources, built in memory and played from there. Words given after
  // "--" test the entry itself, so any folder will do for them.
  pp::headless::StorySource source;
  // Has a value only when --data names a source folder. Later steps test it to see whether --watch
  // is possible and whether names from the sources can be used for the start, the zones and the
  // state flags.
  std::optional<pp::app::SourceStory> sources;
  if (pp::headless::DataKindOf(options.data_dir) == pp::headless::DataKind::kSourceFolder) {
    sources = pp::app::BuildSourceStory(options.data_dir, std::cerr);
    if (!sources) return pp::headless::kStatusRunnerFailure;
    // The capture copies the files member, so this factory does not refer back to `sources`; each
    // call makes a new MemoryFolder from that copy.
    source.data_folder = [files = sources->files] {
      return std::make_unique<pp::platform::MemoryFolder>(files);
    };
  } else if (!options.data_dir.empty() &&
             !pp::headless::ChooseStory(options.data_dir, options.save_dir, options.adapter.at(0),
                                        !engine_args, &source, std::cerr)) {
    return pp::headless::kStatusRunnerFailure;
  }
  // Stands after the build because `sources` tells whether --data named a source folder: --watch
  // with the demo or with a zip stops here, as does --watch together with --headless.
  if (options.watch && (!sources || options.headless)) {
    std::cerr << "panelplay: --watch needs the window and --data naming a story's source folder "
                 "(its story.toml)\n";
    return pp::headless::kStatusRunnerFailure;
  }
  // Skipped for the demo, which names no data to look through, and for words after "--", which may
  // be tried on a folder without episodes.
  if (!options.data_dir.empty() && !engine_args &&
      !pp::headless::CheckEpisodeFiles(source, options.data_dir, options.adapter.at(0),
                                       std::cerr)) {
    return pp::headless::kStatusRunnerFailure;
  }
  // Held to the end of the game.
  pp::headless::SaveFolderLock save_lock;
  // The lock is declared before the machine and so is destroyed after it: the folder is not let go
  // while the machine that saves into it still exists.
  if (!pp::headless::PrepareSaveFolder(options.save_dir, save_lock, std::cerr)) {
    return pp::headless::kStatusRunnerFailure;
  }
  // The story can reach the machine in different ways: the demo through data_files, a source
  // folder through the data_folder factory, and other data through what ChooseStory put into
  // `source`.
  pp::platform::MachineConfig config = pp::platform::DefaultMachineConfig();
  config.adapter = *adapter;
  config.data_dir = source.data_dir;
  if (options.data_dir.empty()) config.data_files = pp::demo::DemoFiles();
  config.data_folder = source.data_folder;
  config.save_dir = options.save_dir;
  // Tested for presence, not for zero, so a 0 from the command line is passed on instead of being
  // taken for the default.
  if (options.dos_pool_paragraphs) config.dos_pool_paragraphs = *options.dos_pool_paragraphs;
  if (options.near_heap_bytes) config.near_heap_bytes = *options.near_heap_bytes;
  pp::platform::Machine machine(config);
  pp::ProgramSettings settings;
  // An empty settings.start marks failure in this block, with the reason in `error`. With --flag
  // alone the first text stands; a start that cannot be parsed takes the parser's text; an episode
  // the data lacks takes the text set below.
  if (!options.start.empty() || !options.flags.empty()) {
    std::string error = "--flag needs --start: the flags are set at the start it names";
    if (!options.start.empty()) {
      settings.start = pp::app::ParseStartPoint(options.start, options.flags,
                                                sources ? &sources->names : nullptr, &error);
    }
    // Needs the machine, so this block follows its construction. A start that parses to episode 9
    // in a story without one is reset here and refused by the next test.
    if (settings.start && !pp::app::EpisodeInData(machine, settings.start->episode)) {
      error = "--start: the story has no episode " + std::to_string(settings.start->episode);
      settings.start.reset();
    }
    if (!settings.start) {
      std::cerr << "panelplay: " << pp::Printable(error) << " (see panelplay --help)\n";
      return pp::headless::kStatusRunnerFailure;
    }
  }

  // The transcript's file, or standard output for "-".
  std::unique_ptr<std::ofstream> transcript_file;
  // Points at std::cout or at the file that transcript_file owns; null means no transcript. It
  // owns nothing itself, since std::cout must not be deleted.
  std::ostream* transcript = nullptr;
  if (options.transcript == "-") {
    transcript = &std::cout;
  } else if (!options.transcript.empty()) {
    // Cleared first because a failed open need not set errno: a value left by an earlier call
    // would otherwise be reported as the cause. If it is still 0, the fixed words are printed.
    errno = 0;
    transcript_file = std::make_unique<std::ofstream>(options.transcript, std::ios::binary);
    if (!*transcript_file) {
      std::cerr << "panelplay: cannot write the transcript " << options.transcript << ": "
                << (errno != 0 ? std::strerror(errno) : "cannot be opened") << "\n";
      return pp::headless::kStatusRunnerFailure;
    }
    transcript = transcript_file.get();
  }
  // A transcript that could not be written whole fails the run, as a recording does.
  const auto transcript_checked = [&](int status) {
    // A stream stays in its failed state, so a write that failed early in the play still shows
    // after it. This outranks the engine's result: a run that ended with 0 then returns
    // kStatusRunnerFailure.
    if (transcript != nullptr && !*transcript) {
      std::cerr << "panelplay: the transcript " << options.transcript << " was not written whole\n";
      return pp::headless::kStatusRunnerFailure;
    }
    return status;
  };

  // The engine's expected marker and its default second argument come from the same option, so
  // they agree. Words given after "--" replace the arguments but not this setting, which is how a
  // mismatch can be tried out.
  settings.launcher_marker = {options.launcher_marker[0], options.launcher_marker[1]};
  // The launcher's own words: the adapter letter, then the marker the engine looks for.
  const std::vector<std::string> args =
      engine_args ? *engine_args
                  : std::vector<std::string>{options.adapter, options.launcher_marker};

#if PP_HAVE_SDL
  if (!options.headless) {
    // Declared before desktop_options, whose callbacks hold references to it, so it is destroyed
    // after them.
    pp::Program program(machine);
    pp::app::DesktopOptions desktop_options;
    desktop_options.settings = desktop;
    desktop_options.story = story;
    desktop_options.title =
        options.data_dir.empty() ? std::string("panelplay demo") : story + " - panelplay";
    desktop_options.screenshot_dir = pp::app::ScreenshotDir(dirs, options.save_dir);
    desktop_options.trace_frames = options.trace_frames;
    desktop_options.save_dir = options.save_dir;
    desktop_options.config_file = pp::app::ConfigFilePath(dirs);
    desktop_options.game_wait = [&program] {
      using Wait = pp::KeyState::Wait;
      const Wait wait = program.keys.CommandWait;
      // The first value is true for every wait but kOther, the second for kCommandWithLoad alone:
      // kOther gives {false, false} and kCommandWithLoad {true, true}.
      return pp::app::DesktopOptions::GameWait{wait != Wait::kOther,
                                               wait == Wait::kCommandWithLoad};
    };
    desktop_options.live_zone = [&program](int row, int column) {
      return pp::LiveZoneAt(program, {static_cast<std::uint16_t>(row),
                                      static_cast<std::uint16_t>(column)}) != 0;
    };
    desktop_options.transcript = transcript;
    // Declared outside the `if` so that the watch lasts through the RunDesktop call, during which
    // the callback made from it is in use.
    std::optional<pp::app::SourceWatch> watch;
    if (options.watch) {
      watch.emplace(options.data_dir);
      desktop_options.watch = pp::app::WatchCallback(*watch, machine, std::cerr);
    }
    // The window gets two ways into the program: one runs it, with a second entry for the restart
    // after a rebuild, and one ends it. The transcript is checked only once RunDesktop has
    // returned, when the play can write no more.
    return transcript_checked(pp::app::RunDesktop(
        machine, desktop_options,
        [&]() -> int {
          pp::app::RestartOnRebuild([&] { pp::RunProgram(program, args, settings); },
                                    [&] { pp::RestartEpisodeReplaying(program); });
        },
        [&program] { pp::app::EndLikeQuit(program); }, std::cerr));
  }
#endif

  pp::headless::HeadlessOptions run;
  if (!options.input.empty()) {
    std::string error;
    // Opened before the program is made, so a script that cannot be opened ends the run before the
    // engine starts. Without --input, run.stream keeps its initial value.
    if (!pp::headless::OpenInputScript(options.input, &run.stream, &error)) {
      std::cerr << "panelplay: " << error << "\n";
      return pp::headless::kStatusRunnerFailure;
    }
  }
  run.snapshots_dir = options.snapshots_dir;
  run.record_audio = options.record_audio;
  // zone: and choose: read the world the program has loaded, and the sources' zone names.
  pp::Program program(machine);
  // Names exist only for a story built from sources; for other data the list is empty and the
  // zones are made from the program alone.
  const pp::headless::ZoneTargets zones(program, sources ? pp::app::ZoneNamesOf(sources->names)
                                                         : std::vector<pp::headless::ZoneNames>{});
  // `run` keeps only addresses, here and for the expectations below, so both objects must last
  // until RunHeadless returns, which they do as locals of Run.
  run.zones = &zones;
  pp::headless::Expectations expectations(program,
                                          sources ? pp::app::StateFlagNamesOf(sources->names)
                                                  : std::vector<pp::headless::StateFlagNames>{});
  run.expectations = &expectations;
  run.script_name = options.input == "-" ? "standard input" : pp::Printable(options.input);
  run.transcript = transcript;
  // The machine handed to the callback is left unused because `program` already stands on it. A
  // second Program made here would leave the zones and expectations looking at one that is not
  // running.
  return transcript_checked(pp::headless::RunHeadless(
      machine, run, [&](pp::platform::Machine&) -> int { pp::RunProgram(program, args, settings); },
      std::cerr));
}

}  // namespace

// Splits the command line at "--", parses the part before it and passes the rest to Run unread. A
// parse that ends early leaves through EndParse; an exception later on becomes one line on
// standard error and kStatusRunnerFailure.
int main(int argc, char** argv) {
  // A file-size quota then fails the write, which the save reports, instead of killing the game.
  std::signal(SIGXFSZ, SIG_IGN);
  // Everything after a bare "--" goes to the engine as it stands, even nothing at all.
  std::optional<std::vector<std::string>> engine_args;
  // Where the launcher's own words end. For "panelplay --headless -- E XY", argc is 5 and the loop
  // stops at 2, so own_argc is 2 and engine_args holds E and XY; the parser does not see those
  // two.
  int own_argc = argc;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--") {
      // A "--" in last place gives a present but empty list. Run tells that from no list at all,
      // and passes the engine no arguments instead of its usual two.
      engine_args.emplace(argv + i + 1, argv + argc);
      own_argc = i;
      break;
    }
  }

  // Declared before the parser, which keeps references to these members and fills them during
  // parse.
  Options options;
  CLI::App app{"panelplay: an illustrated interactive story on an emulated DOS PC", "panelplay"};
  app.set_version_flag("--version", "panelplay " + std::string(pp::VersionText()));
  app.add_option("--data", options.data_dir,
                 "the story: a data folder, a .zip or a floppy image (.img, .ima) holding one, "
                 "or a folder of its sources, built in memory (default: the built-in demo story)")
      ->type_name("DIR|ZIP|IMG")
      ->check(CLI::ExistingPath.description(""));
  app.add_option("--save-dir", options.save_dir,
                 "where saved games and the checkpoint file go (default: the current folder "
                 "headless, $XDG_DATA_HOME/panelplay/STORY in the window)")
      ->type_name("DIR");
  // The parser owns the option; the pointer is kept to ask after the parse whether it was given.
  CLI::Option* adapter =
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
  app.add_option("--transcript", options.transcript,
                 "write every shown text as plain Unicode text (- for standard output)")
      ->type_name("FILE");
  // The check counts bytes, not characters, so one character that takes two bytes in UTF-8 passes.
  CLI::Option* marker =
      app.add_option("--launcher-marker", options.launcher_marker,
                     "the two bytes the launcher puts at the start of the engine's second argument")
          ->type_name("XY")
          ->check(
              [](const std::string& s) { return s.size() == 2 ? "" : "must be exactly two bytes"; })
          ->capture_default_str();
  const std::string window = "Window (over the config file $XDG_CONFIG_HOME/panelplay/config.toml)";
  app.add_option("--scale", options.scale, "open the window at N times 320 x 240")
      ->type_name("1-8")
      ->check(CLI::Range(1, 8).description(""))
      ->group(window);
  app.add_option("--filter", options.filter,
                 "sharp (whole pixels, then a bilinear step), nearest or smooth")
      ->type_name("NAME")
      ->check(CLI::IsMember({"sharp", "nearest", "smooth"}).description(""))
      ->group(window);
  app.add_flag("--fullscreen", options.fullscreen, "start in fullscreen")->group(window);
  app.add_option("--volume", options.volume, "sound volume in percent")
      ->type_name("0-100")
      ->check(CLI::Range(0, 100).description(""))
      ->group(window);
  app.add_flag("--mute", options.mute, "start with the sound off")->group(window);
  app.add_flag("--speak", options.speak,
               "read the story's texts aloud through speech-dispatcher (Ctrl+T: on and off)")
      ->group(window);
  app.add_option("--mono-tint", options.mono_tint,
                 "the colour of the CGA 640 x 200 and Hercules pictures: white, green or amber")
      ->type_name("NAME")
      ->check(CLI::IsMember({"white", "green", "amber"}).description(""))
      ->group(window);
  app.add_option("--renderer", options.renderer,
                 "software (the default: quick to start) or gpu (the graphics driver)")
      ->type_name("NAME")
      ->check(CLI::IsMember({"software", "gpu"}).description(""))
      ->group(window);
  // For the measurements under bench/: a line per presented frame on standard error.
  app.add_flag("--watch", options.watch,
               "with --data naming a source folder: rebuild when a source changes and restart "
               "the episode at its checkpoint, replaying the moves made since; build errors "
               "and warnings are shown in the window");
  app.add_option("--start", options.start,
                 "begin at the episode's presentation, past the title page; with a state, its "
                 "person met and current, so that talk plays it (names with --data SOURCES)")
      ->type_name("EPISODE[:STATE]");
  // The option fills a list, and CLI11 would let one --flag take several words after it. Held to
  // one each, two flags are written "--flag A --flag B".
  app.add_option("--flag", options.flags,
                 "with --start: a flag set as the episodes before would have set it (repeatable)")
      ->type_name("NAME")
      ->allow_extra_args(false);
  app.add_flag("--trace-frames", options.trace_frames, "log every presented frame")->group("");
  // Developer settings, to make the start-up memory failures happen.
  app.add_option("--dos-pool-paragraphs", options.dos_pool_paragraphs,
                 "paragraphs DOS can give the program")
      ->group("");
  app.add_option("--near-heap-bytes", options.near_heap_bytes,
                 "bytes the program's near heap can give")
      ->group("");
  // The key lists come from GameKeys and WindowKeys, so the help follows those tables. The exit
  // statuses are plain text and must be changed by hand along with the constants.
  app.footer(
      "  -- ARG1 ARG2    hand the engine these arguments as they stand, in place of the adapter\n"
      "                  letter and launcher marker that the launcher passes\n\n"
      "Keys of the game:\n" +
      pp::app::KeyCardText(pp::app::GameKeys()) +
      "\nKeys of the window (the game itself uses none of them):\n" +
      pp::app::KeyCardText(pp::app::WindowKeys()) +
      "  Screenshots (PNG, as shown) go into the pictures or save folder; closing the window\n"
      "  quits, as Esc then Y does.\n"
      "Gamepad: left stick or d-pad move the pointer, A and B are the stick's buttons,\n"
      "Start is Esc, Y answers the quit prompt.\n\n"
      "Exit status: the engine's own; 3 when the input script is used up while the program\n"
      "waits for a key; 2 when the launcher or the headless runner fails.");

  try {
    app.parse(own_argc, argv);
  } catch (const CLI::ParseError& e) {
    // Requests for the help or the version come here too, since CLI11 throws for them as it does
    // for errors; EndParse's result becomes the exit status.
    return pp::EndParse(app, e);
  }
  // Asked only now: before the parse both counts are 0.
  options.adapter_given = adapter->count() > 0;
  options.marker_given = marker->count() > 0;
#if !PP_HAVE_SDL
  // Follows the parse because it depends on --headless. The argument list goes over whole, with
  // "--" and the words after it, though only the part before them was parsed here.
  if (!options.headless) pp::app::HandOverToDesktop(argv);
#endif
  try {
    const int status = pp::host::RunToExit([&] { return Run(options, engine_args); });
    // The hint needs both conditions: a run without "--" that ends with 1 prints nothing more, as
    // the words it gave the engine were the launcher's own. The status itself is returned
    // unchanged.
    if (engine_args && status == kEngineRefusedWordsStatus) {
      std::cerr << "panelplay: the engine refused the words after --: it takes the adapter letter "
                   "(E, C, A, T or H) and the launcher marker\n";
    }
    return status;
  } catch (const std::exception& e) {
    std::cerr << "panelplay: " << pp::Printable(e.what()) << "\n";
    return pp::headless::kStatusRunnerFailure;
  }
}
