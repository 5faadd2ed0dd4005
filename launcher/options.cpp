/*
 * Turns argv into a CommandLine: the words are split at the first bare "--", CLI11 parses the part
 * before it straight into the fields of Options, and two hidden number options are then converted
 * by hand. CLI11 keeps references to those fields and to the two local strings, so they must stay
 * in place until the parse is done. What the parser cannot express in a value, such as whether a
 * default was typed out, is read from the option handles afterwards.
 */
#include "launcher/options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <iostream>
#include <string>
#include <system_error>
#include <tuple>

#include "command_line/parse_error.h"
#include "command_line/printable.h"
#include "format/adapters.h"
#include "launcher/key_card.h"
#include "version/version.h"

namespace pp::launcher {
namespace {

// A path option given an empty value names nothing; rather than take it as not given, say so.
const auto kNotEmpty = [](const std::string& value) {
  // For CLI11 a check's returned text is the error message, and an empty text means the value
  // passes.
  return value.empty() ? std::string("takes a path, not an empty value") : std::string();
};

}  // namespace

// *status is written only on the paths that return nullopt; after a successful parse it is left as
// the caller had it.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, int* status) {
  // Everything after a bare "--" goes to the engine as it stands, even nothing at all.
  std::optional<std::vector<std::string>> engine_args;
  // The count of words CLI11 gets to see. For `panelplay --headless -- A XY`, argc is 5 and "--"
  // is word 2, so own_argc becomes 2 and engine_args holds A and XY.
  int own_argc = argc;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--") {
      // A "--" at the very end gives an empty vector, not nullopt. PlanRun tells the two apart:
      // the empty vector hands the engine no words, nullopt hands it the adapter letter and the
      // marker.
      engine_args.emplace(argv + i + 1, argv + argc);
      own_argc = i;
      break;
    }
  }

  // Fields of options that are not given keep the initial values from the struct, and
  // capture_default_str() copies those values into the help as they are now.
  CommandLine command_line;
  Options& options = command_line.options;
  CLI::App app{"panelplay: an illustrated interactive story on an emulated DOS PC", "panelplay"};
  app.set_version_flag("--version", "panelplay " + std::string(VersionText()));
  // Checks run in the order they are added and stop at the first failure, so an empty value gets
  // kNotEmpty's message rather than one about a path that does not exist. description("") keeps a
  // check's own text out of the help.
  app.add_option("--data", options.data_dir,
                 "the story: a data folder, a .zip or a floppy image (.img, .ima) holding one, "
                 "or a folder of its sources, built in memory (default: the built-in demo story)")
      ->type_name("DIR|ZIP|IMG")
      ->check(kNotEmpty)
      ->check(CLI::ExistingPath.description(""));
  app.add_option("--save-dir", options.save_dir,
                 "where saved games and the checkpoint file go (default: the current folder "
                 "headless, $XDG_DATA_HOME/panelplay/STORY in the window)")
      ->type_name("DIR")
      ->check(kNotEmpty);
  // transform, unlike check, writes the matched entry back, so the field holds the letter as
  // AdapterLetters() spells it whatever case was typed. The handle is kept for the count at the
  // end.
  CLI::Option* adapter =
      app.add_option("--adapter", options.adapter,
                     "the display adapter: " + JoinAdapterLetters(", ", ", ", "", true))
          ->type_name(JoinAdapterLetters("|", "|"))
          ->transform(CLI::IsMember(AdapterLetters(), CLI::ignore_case).description(""))
          ->capture_default_str();
  app.add_flag("--headless", options.headless,
               "run without window or sound device, input from --input");
  app.add_option("--input", options.input, "the input script (- for standard input)")
      ->type_name("FILE")
      ->check(kNotEmpty);
  app.add_option("--snapshots", options.snapshots_dir, "where snap: writes its PNG files")
      ->type_name("DIR")
      ->check(kNotEmpty)
      ->capture_default_str();
  app.add_option("--record-audio", options.record_audio, "write the speaker's sound to a WAV file")
      ->type_name("FILE")
      ->check(kNotEmpty);
  app.add_option("--transcript", options.transcript,
                 "write every shown text as plain Unicode text (- for standard output)")
      ->type_name("FILE")
      ->check(kNotEmpty);
  app.add_option("--language", options.language,
                 "play in this language (as fr or pt_BR): the story's translation where it has "
                 "one")
      ->type_name("LL");
  // PlanRun reads characters 0 and 1 of this string without looking at its length, so the check
  // must hold. It counts bytes, not letters: one accented letter that takes two bytes in UTF-8
  // passes.
  CLI::Option* marker =
      app.add_option("--launcher-marker", options.launcher_marker,
                     "the two bytes the launcher puts at the start of the engine's second argument")
          ->type_name("XY")
          ->check(
              [](const std::string& s) { return s.size() == 2 ? "" : "must be exactly two bytes"; })
          ->capture_default_str()
          // For testing the engine's entry, not for players: out of the help, as the developer
          // settings are.
          ->group("");
  // Options given the same group text share one heading in the help, so each must use this very
  // string.
  const std::string window = "Window (over the config file $XDG_CONFIG_HOME/panelplay/config.toml)";
  // An optional, so that nullopt means "not given" and leaves the decision to the settings; 1 and
  // 8 themselves are allowed.
  app.add_option("--scale", options.scale, "open the window at N times 320 x 240")
      ->type_name("1-8")
      ->check(CLI::Range(1, 8).description(""))
      ->group(window);
  // The empty string is not in the list, so after the parse an empty field means that the option
  // was absent. The tint and the renderer below work the same way.
  app.add_option("--filter", options.filter,
                 "sharp (whole pixels, then a bilinear step), nearest or smooth")
      ->type_name("NAME")
      ->check(CLI::IsMember({"sharp", "nearest", "smooth"}).description(""))
      ->group(window);
  app.add_flag("--fullscreen", options.fullscreen, "start in fullscreen")->group(window);
  // 0 is a volume in its own right and differs from nullopt, which means that none was given.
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
  // Only stored here. PlanStart takes it apart later, when the story is known and the episode can
  // be looked up in it.
  app.add_option("--start", options.start,
                 "begin at the episode's presentation, past the title page; with a state, its "
                 "person met and current, so that talk plays it (names with --data SOURCES)")
      ->type_name("EPISODE[:STATE]");
  // An option that fills a vector would otherwise swallow the plain words after it too. This way
  // each --flag takes one value, and `--flag A --flag B` gives {A, B}.
  app.add_option("--flag", options.flags,
                 "with --start: a flag set as the episodes before would have set it (repeatable)")
      ->type_name("NAME")
      ->allow_extra_args(false);
  app.add_flag("--trace-frames", options.trace_frames, "log every presented frame")->group("");
  // Developer settings, to make the start-up memory failures happen.
  // Read as text and converted here: CLI11 leaves a hidden option's name out of its messages.
  std::string dos_pool_paragraphs;
  std::string near_heap_bytes;
  // Bound to text, the option accepts whatever is typed; the loop after the parse judges it and
  // uses this handle to see whether it was given.
  CLI::Option* dos_pool = app.add_option("--dos-pool-paragraphs", dos_pool_paragraphs,
                                         "paragraphs DOS can give the program")
                              ->group("");
  CLI::Option* near_heap =
      app.add_option("--near-heap-bytes", near_heap_bytes, "bytes the program's near heap can give")
          ->group("");
  app.footer(
      "  -- ARG1 ARG2    hand the engine these arguments as they stand, in place of the adapter\n"
      "                  letter and launcher marker that the launcher passes\n\n"
      "Keys of the game:\n" +
      KeyCardText(GameKeys()) + "\nKeys of the window (the game itself uses none of them):\n" +
      KeyCardText(WindowKeys()) +
      "  Screenshots (PNG, as shown) go into the pictures or save folder; closing the window\n"
      "  quits, as Esc then Y does.\n"
      "Gamepad: left stick or d-pad move the pointer, A and B are the stick's buttons,\n"
      "Start is Esc, Y answers the quit prompt.\n\n"
      "Exit status: the engine's own; 3 when the input script is used up while the program\n"
      "waits for a key; 2 when the launcher or the headless runner fails.");

  // CLI11 also throws for --help and --version, so this catch is not for errors alone; EndParse
  // sorts out the exit status.
  try {
    app.parse(own_argc, argv);
  } catch (const CLI::ParseError& e) {
    *status = EndParse(app, e);
    return std::nullopt;
  }
  // The tuples hold pointers because they are copied into the list: the number must land in
  // options itself, not in a copy.
  for (const auto& [option, text, value] :
       {std::tuple{dos_pool, &dos_pool_paragraphs, &options.dos_pool_paragraphs},
        std::tuple{near_heap, &near_heap_bytes, &options.near_heap_bytes}}) {
    // Left at nullopt, the field makes PlanRun keep the default machine's figure.
    if (option->count() == 0) continue;
    std::uint32_t number = 0;
    const char* end = text->data() + text->size();
    // from_chars takes no leading blank or sign and stops at the first character that is no digit.
    // For "12k" it reads 12 but stops at the k, short of end, so the value is refused; 4294967296
    // is one past the range and comes back with an error code.
    const auto [stop, ec] = std::from_chars(text->data(), end, number);
    if (text->empty() || ec != std::errc() || stop != end) {
      std::cerr << "panelplay: --" << option->get_lnames().at(0) << ": takes a whole number 0 to "
                << UINT32_MAX << ", not '" << Printable(*text) << "' (see panelplay --help)\n";
      *status = 2;
      return std::nullopt;
    }
    *value = number;
  }
  // The value alone cannot show this: typing the default letter leaves the same string as typing
  // nothing, but the count is 1 instead of 0.
  options.adapter_given = adapter->count() > 0;
  options.marker_given = marker->count() > 0;
  command_line.engine_args = std::move(engine_args);
  return command_line;
}

}  // namespace pp::launcher
