// panelplay-kit: build a story from its sources, unpack any story's data, check a story, and
// draw its graph.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "command_line/parse_error.h"
#include "command_line/printable.h"
#include "durable/output_file.h"
#include "format/adapters.h"
#include "kit/file_io.h"
#include "kit/output_folder.h"
#include "kit/picture_converter.h"
#include "kit/png_image.h"
#include "kit/story_build.h"
#include "kit/story_checker.h"
#include "kit/story_compiler.h"
#include "kit/story_graph.h"
#include "kit/story_reader.h"
#include "kit/story_translation.h"
#include "kit/story_unpacker.h"
#include "kit/texts_template.h"
#include "kit/tool/new_story.h"
#include "kit/tool/preview.h"
#include "kit/tool/story_tests.h"
#include "version/version.h"

namespace fs = std::filesystem;
using namespace pp::kit;

namespace {

// Runs one of five commands and turns its outcome into an exit code: 0 when it worked, 1 when the
// story or the work failed, 2 for a misspelt command or an incomplete preview. Build goes through
// CompileAndCheck and WriteFolderWhole, while check and graph take sources or data alike through
// LoadStory. Findings of check and DOT text go to standard output and messages to standard error.
// Fail and CompileFailed put error text through Printable and return 1, so a command can return
// their result directly.
int Fail(const std::string& message) {
  std::cerr << "panelplay-kit: " << pp::Printable(message) << "\n";
  return 1;
}

std::string Count(int n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// The compiler's diagnostic lines as they stand (editors read them), then the count.
int CompileFailed(const std::string& lines, const std::string& after = "") {
  // Each line as a message shows it: a source's bytes could hold an escape sequence.
  std::size_t begin = 0;
  // The <= is for the last line, which no newline ends: for a, newline, b the loop begins at 0 and
  // 2 and stops at 4, past size 3. An empty text still prints one empty line.
  while (begin <= lines.size()) {
    const std::size_t end = std::min(lines.find('\n', begin), lines.size());
    std::cerr << pp::Printable(std::string_view(lines).substr(begin, end - begin)) << "\n";
    begin = end + 1;
  }
  // One more than the newlines, to agree with the lines printed above. A text that ended in a
  // newline would count one too many.
  const auto count = std::count(lines.begin(), lines.end(), '\n') + 1;
  return Fail(Count(static_cast<int>(count), "error") + after);
}

// A story and its names, from sources or from data, whichever the folder holds.
Result<CompiledStory> LoadStory(const fs::path& dir) {
  if (IsDataFolder(dir)) {
    auto story = ReadStoryData(dir);
    if (!story) return Error{story.error()};
    CompiledStory out;
    // The names are made before the story is moved from, as DefaultNames reads it.
    out.names = DefaultNames(*story);
    out.story = std::move(story.value());
    return out;
  }
  return CompileStory(dir);
}

// Prints the findings; the number of errors.
int PrintFindings(const std::vector<Finding>& findings, std::ostream& out) {
  int errors = 0;
  for (const Finding& f : findings) {
    out << f.Line() << "\n";
    // Warnings are printed but not counted, so a story with warnings alone gives 0 and check
    // succeeds.
    errors += f.error ? 1 : 0;
  }
  return errors;
}

// Each translation's text files into its language's folder of the data folder (fr/ for
// po/fr.po), which the player reads in place of the original's.
Status WriteTranslations(const std::vector<Translation>& translations, const fs::path& folder) {
  for (const Translation& t : translations) {
    if (t.story.episodes.empty()) continue;  // unreadable, and reported as an error
    auto files = TranslationFiles(t);
    if (!files) return Error{files.error()};
    std::error_code ec;
    if (!fs::create_directory(folder / t.language, ec)) {
      return Error{"cannot create " + (folder / t.language).string() + ": " +
                   (ec ? ec.message() : "something has that name")};
    }
    for (const auto& [name, bytes] : *files) {
      if (auto s = CreateFileBytes(folder / t.language / name, bytes); !s) return s;
    }
  }
  return Ok();
}

// The PO template of the story's texts, written to `file` whole or not at all. A file there
// already is replaced only when it is a template this command wrote: a slip of the keyboard
// (`texts export story story/story.toml`) must not cost the file it names.
int ExportTexts(const fs::path& source, const fs::path& file) {
  std::error_code ec;
  if (fs::is_regular_file(file, ec)) {
    std::ifstream old(file, std::ios::binary);
    std::string first(std::size(kTemplateStart) - 1, '\0');
    old.read(first.data(), static_cast<std::streamsize>(first.size()));
    if (first != kTemplateStart) {
      return Fail(file.string() +
                  " exists and is not a template panelplay-kit wrote; it is left as it is");
    }
  }
  auto story = CompileStory(source);
  if (!story) return CompileFailed(story.error());
  fs::path folder = fs::absolute(source).lexically_normal();
  if (folder.filename().empty()) folder = folder.parent_path();
  const std::string project =
      story->story.name.empty() ? folder.filename().string() : story->story.name;
  const std::string pot = TextsTemplate(*story, project);
  std::string error;
  auto out = pp::durable::OutputFile::Open(file, &error);
  if (out == nullptr) return Fail("cannot write " + file.string() + ": " + error);
  out->Write(std::span(reinterpret_cast<const std::uint8_t*>(pot.data()), pot.size()));
  if (!out->Finish(&error)) return Fail("cannot write " + file.string() + ": " + error);
  return 0;
}

// Compiles and checks; writes OUT only when neither finds an error (nor, with strict, a warning),
// or with allow_errors when the sources compile, whatever the checker finds.
int Build(const fs::path& source, const fs::path& out, bool previews, bool strict,
          bool allow_errors) {
  CompileOptions options;
  // On a terminal the count updates in place; in a build log one line says how many there were.
  const bool terminal = isatty(STDERR_FILENO) != 0;
  options.progress = [terminal](int done, int total) {
    if (terminal) {
      std::fprintf(stderr, "\rconverting pictures: %d of %d", done, total);
      if (done == total) std::fprintf(stderr, "\n");
    } else if (done == total) {
      std::fprintf(stderr, "converted %d pictures\n", total);
    }
  };
  const std::string untouched = "; " + out.string() + " is left as it was";
  if (Status s = CheckOutputFolder(out, source); !s) return Fail(s.error());
  auto compiled = CompileAndCheck(source, options, strict, std::cerr, allow_errors);
  if (!compiled) return Fail(compiled.error() + untouched);
  const Status written = WriteOutputFolder(out, source, [&](const fs::path& folder) -> Status {
    if (auto s = CreateStoryFiles(compiled->story, folder); !s) return s;
    if (auto s = WriteTranslations(compiled->translations, folder); !s) return s;
    if (!previews) return Ok();
    for (const PicturePreview& p : compiled->previews) {
      const fs::path path = folder / "preview" / p.name;
      std::error_code ec;
      fs::create_directories(path.parent_path(), ec);
      auto png =
          EncodeRgbPng(p.picture.width() * 2, p.picture.lines, EgaPreviewRgb(p.picture, p.table));
      if (!png) return Error{p.name + ": " + png.error()};
      if (auto s = CreateFileBytes(path, *png); !s) return s;
    }
    return Ok();
  });
  if (!written) return Fail(written.error() + untouched);
  if (allow_errors && !compiled->findings.empty()) {
    std::cerr << "panelplay-kit: " << FindingCount(compiled->findings) << "; " << out.string()
              << " written all the same (--allow-errors)\n";
  }
  return 0;
}

// A story read from data has faults of its own: unpack says so, and how to build it back.
void NoteFaults(const StoryFolder& story, const fs::path& out) {
  const std::vector<Finding> findings = CheckStory(story, DefaultNames(story));
  if (std::none_of(findings.begin(), findings.end(), [](const Finding& f) { return f.error; })) {
    return;
  }
  std::cerr << "panelplay-kit: the story has faults of its own (" << FindingCount(findings)
            << "; panelplay-kit check " << out.string()
            << " lists them); build it back with --allow-errors\n";
}

// Single quotes keep the shell from expanding anything. A quote inside has to close the string,
// add an escaped quote and open it again: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

int Graph(const fs::path& dir, const std::string& dot_file, const std::string& svg_file) {
  auto story = LoadStory(dir);
  if (!story) return CompileFailed(story.error());
  const std::string dot = StoryGraphDot(story->story, story->names);
  if (dot_file.empty() && svg_file.empty()) {
    std::cout << dot;
    return 0;
  }
  // With only --svg out/story.svg the DOT text lands in out/story.dot, replacing a file of that
  // name.
  const fs::path dot_path =
      dot_file.empty() ? fs::path(svg_file).replace_extension(".dot") : fs::path(dot_file);
  if (auto s = WriteFileBytes(
          dot_path, std::span(reinterpret_cast<const std::uint8_t*>(dot.data()), dot.size()));
      !s) {
    return Fail(s.error());
  }
  if (!svg_file.empty()) {
    // Asked before drawing, so that a missing program gets its own message. The result is still 0,
    // because the DOT file is already written.
    if (std::system("command -v dot >/dev/null 2>&1") != 0) {
      std::cerr << "panelplay-kit: Graphviz 'dot' is not installed; wrote " << dot_path.string()
                << " only\n";
      return 0;
    }
    const std::string command =
        "dot -Tsvg " + ShellQuote(dot_path.string()) + " -o " + ShellQuote(svg_file);
    if (std::system(command.c_str()) != 0) return Fail("dot could not draw " + dot_path.string());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"panelplay-kit: the story toolkit", "panelplay-kit"};
  app.require_subcommand(1);
  app.set_version_flag("--version", "panelplay-kit " + std::string(pp::VersionText()));

  std::string source, out, data, dir, dot_file, svg_file;
  bool no_preview = false;
  bool strict = false;
  auto* build = app.add_subcommand("build", "build a story's data folder from its sources");
  build->add_option("SRC", source, "the story source folder")->required();
  build->add_option("OUT", out, "the data folder to write")->required();
  build->add_flag("--no-preview", no_preview, "do not write OUT/preview/ (the EGA's view)");
  build->add_flag("--strict", strict, "treat the checker's warnings as errors");
  bool allow_errors = false;
  build->add_flag("--allow-errors", allow_errors,
                  "write the story even when the checker finds errors (each still reported)");
  auto* unpack = app.add_subcommand("unpack", "turn any story data folder back into sources");
  unpack->add_option("DATA", data, "the story data folder")->required();
  unpack->add_option("OUT", out, "the source folder to write")->required();
  auto* check = app.add_subcommand("check", "find a story's faults (sources or data)");
  check->add_option("DIR", dir, "the story folder")->required();
  auto* graph = app.add_subcommand(
      "graph", "the story's persons, states, choices, conditions, objects and failures as DOT");
  graph->add_option("DIR", dir, "the story folder")->required();
  graph->add_option("-o,--output", dot_file, "write the DOT graph here instead of stdout");
  graph->add_option("--svg", svg_file, "also draw it as SVG with Graphviz 'dot'");
  std::string state, preview_out, preview_all, preview_adapter(1, pp::DefaultAdapter().letter);
  auto* preview = app.add_subcommand(
      "preview", "the screen a state shows, drawn by the engine (panelplay run headless)");
  preview->add_option("SOURCE", source, "the story source folder")->required();
  preview->add_option("STATE", state, "the state: NAME, or EPISODE/NAME");
  preview->add_option("-o,--output", preview_out, "the PNG file to write");
  preview->add_option("--all", preview_all, "one PNG per state into DIR, and DIR/index.html")
      ->type_name("DIR");
  preview
      ->add_option("--adapter", preview_adapter,
                   "the display adapter: " + pp::JoinAdapterLetters(", ", " or "))
      ->check(CLI::IsMember(pp::AdapterLetters()));
  auto* test = app.add_subcommand(
      "test", "play the story's tests, SRC/tests/*.txt, each from the title page, and report each");
  test->add_option("SRC", source, "the story source folder")->required();
  auto* create = app.add_subcommand(
      "new", "write a small story of two episodes into DIR (new or empty) to start from");
  create->add_option("DIR", dir, "the folder to write the story's sources into")->required();
  auto* texts = app.add_subcommand("texts", "the story's texts for translating");
  texts->require_subcommand(1);
  std::string pot_file;
  auto* texts_export = texts->add_subcommand(
      "export", "write a PO template (.pot) of every text of the story, for translators");
  texts_export->add_option("SRC", source, "the story source folder")->required();
  texts_export->add_option("FILE", pot_file, "the template to write, FILE.pot")->required();
  // A misspelt command is named as one, not taken for a missing one.
  if (argc > 1 && argv[1][0] != '-') {
    try {
      app.get_subcommand(argv[1]);
    } catch (const CLI::OptionNotFound&) {
      std::cerr
          << "panelplay-kit: unknown command '" << argv[1]
          << "'; the commands are build, unpack, check, graph, preview, test, new and texts (see "
             "panelplay-kit --help)\n";
      return 2;
    }
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return pp::EndParse(app, e);
  }

  // A file-size quota fails the write, which says so, instead of killing the kit mid-build.
  std::signal(SIGXFSZ, SIG_IGN);
  // A fault no reader foresaw still ends with a message, never an abort.
  try {
    if (build->parsed()) return Build(source, out, !no_preview, strict, allow_errors);
    if (preview->parsed()) {
      if (!preview_all.empty()) {
        return pp::kit::tool::PreviewAll(source, preview_adapter[0], preview_all);
      }
      if (state.empty() || preview_out.empty()) {
        std::cerr << "panelplay-kit: preview takes STATE and -o FILE, or --all DIR (see "
                     "panelplay-kit preview --help)\n";
        return 2;
      }
      return pp::kit::tool::Preview(source, state, preview_adapter[0], preview_out);
    }
    if (create->parsed()) return pp::kit::tool::NewStory(dir, std::cerr);
    if (test->parsed()) return pp::kit::tool::RunStoryTests(source, std::cout);
    if (unpack->parsed()) {
      if (Status s = CheckOutputFolder(out, data); !s) return Fail(s.error());
      auto story = ReadStoryData(data);
      if (!story) return Fail(story.error());
      const Status written = WriteOutputFolder(
          out, data, [&](const fs::path& folder) { return UnpackStory(*story, folder); });
      if (!written) return Fail(written.error());
      NoteFaults(*story, out);
      return 0;
    }
    if (texts_export->parsed()) return ExportTexts(source, pot_file);
    if (check->parsed()) {
      auto story = LoadStory(dir);
      if (!story) return CompileFailed(story.error());
      std::vector<Finding> findings = CheckStory(story->story, story->names);
      // Sources are checked in every language they are translated into.
      if (!IsDataFolder(dir)) {
        for (const Finding& f : TranslationFindings(TranslateStory(dir, *story))) {
          findings.push_back(f);
        }
      }
      return PrintFindings(findings, std::cout) > 0 ? 1 : 0;
    }
    return Graph(dir, dot_file, svg_file);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}
