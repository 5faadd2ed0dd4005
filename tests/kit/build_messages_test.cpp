// The compiler's and the build's messages: every fault of a run at its FILE:LINE:COLUMN, the
// did-you-mean of a misspelt name, and a build that refuses and leaves the old output.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <functional>
#include <sstream>

#include "kit/diagnostics.h"
#include "kit/file_io.h"
#include "kit/png_image.h"
#include "kit/story_checker.h"
#include "kit/story_compiler.h"
#include "kit_tool_fixture.h"

namespace pp::kit {
namespace {

using testing::AppendText;
using testing::KitRun;
using testing::ReadText;
using testing::ReplaceIn;
using testing::RunKit;
using testing::ScratchFolder;
using testing::WriteText;
namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(BuildMessages, EveryFaultOfARunAtItsLineAndColumnWithASuggestion) {
  ScratchFolder scratch;
  const fs::path src = scratch.CopyExample();
  const fs::path toml = src / "episode0/episode.toml";
  // Four slips in two states, each reported where it stands.
  ReplaceIn(toml, "text = \"hello\"", "text = \"helo\"");
  ReplaceIn(toml, "state = \"anna-lamp\"", "state = \"anna-lmap\"");
  ReplaceIn(toml, "if = [\"asked\"]", "if = [\"aksed\"]");
  ReplaceIn(toml, "at = [200, 40]", "att = [200, 40]");
  auto compiled = CompileStory(src);
  ASSERT_FALSE(compiled);
  EXPECT_EQ(Lines(compiled.error()),
            (std::vector<std::string>{
                "episode0/episode.toml:31:8: error: there is no text named 'helo' (did you mean "
                "'hello'?)",
                "episode0/episode.toml:35:36: error: there is no state named 'anna-lmap' (did you "
                "mean 'anna-lamp'?)",
                "episode0/episode.toml:47:1: error: unknown key 'att' (did you mean 'at'?)",
                "episode0/episode.toml:44:7: error: unknown flag 'aksed' (did you mean 'asked'?) "
                "(not in local_flags, nor a kept flag)",
            }));
}

TEST(BuildMessages, FaultsOfSeveralFilesComeTogether) {
  ScratchFolder scratch;
  const fs::path src = scratch.CopyExample();
  ReplaceIn(src / "story.toml", "title = ", "titel = ");
  ReplaceIn(src / "episode0/texts.txt", "=== bye", "=== bye bye");
  ReplaceIn(src / "episode0/episode.toml", "talk = [8, 144, 79, 183]", "tlak = [8, 144, 79, 183]");
  auto compiled = CompileStory(src);
  ASSERT_FALSE(compiled);
  const std::vector<std::string> lines = Lines(compiled.error());
  for (const char* want :
       {"story.toml:2:1: error: unknown key 'titel' (did you mean 'title'?)",
        "episode0/texts.txt:13:1: error: a text name is letters, digits, '-' and '_', not 'bye "
        "bye'",
        "episode0/episode.toml:15:8: error: unknown zone 'tlak' (did you mean 'talk'?) (object "
        "zones go in [[object]])"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << want << "\n in:\n"
                                                                        << compiled.error();
  }
  // The texts' names are unknown once their file is unreadable; no reference to them is blamed.
  EXPECT_EQ(lines.size(), 3u) << compiled.error();
}

// A picture from an image editor with a colour the episode's set lacks: named at the picture's
// entry, with the pixel and the nearest colour the set has.
TEST(BuildMessages, APictureColourOutsideTheSetNamesThePixel) {
  ScratchFolder scratch;
  const fs::path src = scratch.CopyExample();
  std::vector<std::uint8_t> pixels(32 * 32, 0);
  pixels[32 * 3 + 5] = 16;
  std::vector<std::uint32_t> palette(17, 0);
  palette[16] = 0xFF5060;
  auto png = EncodeIndexedPng(32, 32, pixels, palette);
  ASSERT_TRUE(png && WriteFileBytes(src / "episode0/lamp.png", *png));
  auto compiled = CompileStory(src);
  ASSERT_FALSE(compiled);
  EXPECT_EQ(compiled.error().rfind(
                "episode0/episode.toml:8:8: error: episode0/lamp.png: pixel (5, 3) is #FF5060 "
                "(palette index 16), a colour this episode's colour set does not show; the "
                "nearest it has is colour ",
                0),
            0u)
      << compiled.error();
}

// An RGB picture with colours the episode's set does not show is approximated: a warning that
// counts the segments, an error once they pass a quarter of the picture.
TEST(BuildMessages, AnRgbPictureOffTheColourSetIsCountedAndPastAQuarterRefused) {
  const struct {
    int grey_rows;  // of the 32 x 32 picture's 4 segment columns, from the top
    bool error;
    std::string message;
  } cases[] = {
      {2, false,
       "episode0/episode.toml:8:8: warning: episode0/lamp.png: 8 of 128 line segments are "
       "approximated: colours off the episode's colour set, or more than two in 8 pixels (RMS "
       "error "},
      {10, true,
       "episode0/episode.toml:8:8: error: episode0/lamp.png: 40 of 128 line segments are "
       "approximated"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.grey_rows);
    ScratchFolder scratch;
    const fs::path src = scratch.CopyExample();
    std::vector<std::uint8_t> rgb(32 * 32 * 3, 0);
    std::fill(rgb.begin(), rgb.begin() + 32 * 3 * c.grey_rows, 0x80);
    auto png = EncodeRgbPng(32, 32, rgb);
    ASSERT_TRUE(png && WriteFileBytes(src / "episode0/lamp.png", *png));
    auto compiled = CompileStory(src);
    ASSERT_TRUE(compiled) << compiled.error();
    std::string lines;
    for (const Finding& f : CheckStory(compiled->story, compiled->names)) {
      lines += f.Line() + "\n";
      if (f.Line().rfind(c.message, 0) == 0) {
        EXPECT_EQ(f.error, c.error);
        EXPECT_EQ(f.kind, c.error ? "" : "colours-off-the-set");
      }
    }
    EXPECT_NE(lines.find(c.message), std::string::npos) << lines;
  }
}

// An episode folder after a missing one would never be played: the compiler says so.
TEST(BuildMessages, AGapInTheEpisodeFoldersIsAnError) {
  ScratchFolder scratch;
  const fs::path src = scratch.CopyExample();
  fs::copy(src / "episode0", src / "episode2", fs::copy_options::recursive);
  auto compiled = CompileStory(src);
  ASSERT_FALSE(compiled);
  EXPECT_EQ(compiled.error(),
            "episode2/episode.toml: error: episode 2 is never played: the episodes stop at "
            "episode1/episode.toml, which is missing");
}

// The compiler's error for a copy of the example changed by plant ("" when it compiles).
std::string CompileError(const std::function<void(const fs::path&)>& plant) {
  ScratchFolder scratch;
  const fs::path src = scratch.CopyExample();
  plant(src);
  auto compiled = CompileStory(src);
  return compiled ? std::string() : compiled.error();
}

// One fault is one message: no follow-on errors from what it left unknown, and a file named once.
TEST(BuildMessages, OneFaultIsOneMessage) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> plant;
    const char* error;
  } cases[] = {
      {"a missing texts file", [](const fs::path& src) { fs::remove(src / "episode0/texts.txt"); },
       "episode0/texts.txt: error: no such file"},
      {"a person given twice",
       [](const fs::path& src) {
         AppendText(src / "episode0/episode.toml",
                    "\n[[person]]\nname = \"anna\"\nportrait = \"anna.png\"\n");
       },
       "episode0/episode.toml:63:1: error: there is already a person named 'anna'"},
      {"a picture file that is not there",
       [](const fs::path& src) { fs::remove(src / "episode0/lamp.png"); },
       "episode0/episode.toml:8:8: error: episode0/lamp.png: no such file"},
      {"a picture file named in another case",
       [](const fs::path& src) {
         fs::rename(src / "episode0/lamp.png", src / "episode0/Lamp.png");
       },
       "episode0/episode.toml:8:8: error: episode0/lamp.png: no such file (did you mean "
       "'Lamp.png'?)"},
      {"a zone's right edge past the screen",
       [](const fs::path& src) {
         ReplaceIn(src / "episode0/episode.toml", "talk = [8, 144, 79, 183]",
                   "talk = [8, 144, 320, 183]");
       },
       "episode0/episode.toml:15:17: error: a zone rectangle [left, top, right, bottom] lies on "
       "the "
       "screen: its right 320 is past the screen's right edge (319)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CompileError(c.plant), c.error);
  }
}

// The TOML reader's faults in plain words, at the line at fault.
TEST(BuildMessages, TomlFaultsInPlainWordsAtTheirLine) {
  const struct {
    const char* file;
    const char* from;
    const char* to;
    const char* error;
  } cases[] = {
      {"story.toml", "title = \"title.png\"", "title = \"ti\x01tle.png\"",
       "story.toml:2:12: error: a control character (U+0001) in a string: write it as \\u0001"},
      {"story.toml", "title = \"title.png\"", "title = \"title.png",
       "story.toml:2:19: error: the string has no closing '\"' on its line"},
      {"story.toml", "title = \"title.png\"", "title = title.png",
       "story.toml:2:10: error: a value is a string in quotes, a number, true or false, a list "
       "[...] or a table {...}"},
      {"episode0/episode.toml", "[[state.choice]]\ntext = \"ask-lamp\"",
       "[state.choice]\ntext = \"ask-lamp\"",
       "episode0/episode.toml:33:1: error: [state.choice] is written with one bracket, but "
       "'state.choice' is a list: write [[state.choice]] for each of its entries"},
      {"episode0/episode.toml",
       "[[state.choice]]\nthen = [{ person = \"anna\", state = \"anna-bye\" }]",
       "[state.choice]\nthen = [{ person = \"anna\", state = \"anna-bye\" }]",
       "episode0/episode.toml:50:1: error: 'choice' is a list: write each of its choices under a "
       "[[...]] header (two brackets), not [...]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(CompileError([&](const fs::path& src) { ReplaceIn(src / c.file, c.from, c.to); }),
              c.error);
  }
}

TEST(BuildMessages, SuggestsOnlyNamesWithinASlip) {
  const std::vector<std::string> known = {"anna-hello", "anna-bye", "asked", "lamp", "talk"};
  const struct {
    const char* name;
    const char* closest;
  } cases[] = {
      {"anna-helo", "anna-hello"},  // a letter missing
      {"ansa-bye", "anna-bye"},     // a letter changed
      {"aksed", "asked"},           // a swapped pair
      {"lmap", "lamp"},
      {"tlak", "talk"},
      {"lamps", "lamp"},
      {"xyz", ""},  // nothing like it
      {"ta", ""},   // too short to guess at
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ClosestName(c.name, known), c.closest);
  }
}

TEST(BuildMessages, ReaderMessagesBecomeDiagnosticLines) {
  const struct {
    const char* message;
    const char* line;
  } cases[] = {
      {"episode0/tune.txt:4: the tune passes the 800 bytes",
       "episode0/tune.txt:4:1: error: the tune passes the 800 bytes"},
      {"story.toml:2:9: error: x", "story.toml:2:9: error: x"},
      {"common.txt: there must be 11 common texts, not 3",
       "common.txt: error: there must be 11 common texts, not 3"},
  };
  for (const auto& c : cases) EXPECT_EQ(AsErrorLine(c.message), c.line);
  EXPECT_EQ(DiagnosticLine("str0.dat", false, "never shown"), "str0.dat: warning: never shown");
  EXPECT_EQ(DiagnosticLine("a.toml:3", true, "bad"), "a.toml:3:1: error: bad");
}

TEST(BuildMessages, ABuildWithAnErrorWritesNothingAndLeavesTheOldOutput) {
  ScratchFolder scratch;
  const fs::path src = scratch.CopyExample();
  // Without its word that it ends after episode 0, the example has one warning.
  ReplaceIn(src / "story.toml", "last_episode = 0\n", "");
  const fs::path out = scratch.root() / "out";
  const std::string args = "'" + src.string() + "' '" + out.string() + "'";
  const KitRun first = RunKit("build " + args);
  ASSERT_EQ(first.status, 0) << first.output;
  // The checker's warning is printed and the build goes on.
  EXPECT_NE(first.output.find("episode0/episode.toml: warning: the story stops after episode 0"),
            std::string::npos)
      << first.output;
  const std::string world = ReadText(out / "str0.dat");

  // A person step of 120 compiles, but the checker finds no way to the episode's end.
  ReplaceIn(src / "episode0/episode.toml", "step = \"end\" }]\nelse", "step = 120 }]\nelse");
  ReplaceIn(src / "episode0/episode.toml", "else = [{ person = \"anna\", step = \"end\" }]",
            "else = [{ person = \"anna\", step = 120 }]");
  const KitRun refused = RunKit("build " + args);
  EXPECT_EQ(refused.status, 1) << refused.output;
  EXPECT_NE(
      refused.output.find("episode0/episode.toml: error: episode 0 has no way to step \"end\""),
      std::string::npos)
      << refused.output;
  EXPECT_NE(refused.output.find("is left as it was"), std::string::npos) << refused.output;
  EXPECT_EQ(ReadText(out / "str0.dat"), world);

  // With --strict the example's one warning stops the build too.
  const fs::path clean = scratch.CopyExample("clean");
  ReplaceIn(clean / "story.toml", "last_episode = 0\n", "");
  const KitRun strict = RunKit("build --strict '" + clean.string() + "' '" + out.string() + "'");
  EXPECT_EQ(strict.status, 1) << strict.output;
  EXPECT_NE(strict.output.find("(--strict)"), std::string::npos) << strict.output;
  EXPECT_EQ(ReadText(out / "str0.dat"), world);
  // Nothing of the refused builds is left beside the output.
  int entries = 0;
  for (const auto& e : fs::directory_iterator(scratch.root())) entries += e.is_directory() ? 1 : 0;
  EXPECT_EQ(entries, 3);  // src, clean, out
}

// The example and the demo hold to --strict: no warning, or only those they acknowledge.
TEST(BuildMessages, TheExampleAndTheDemoBuildStrictly) {
  ScratchFolder scratch;
  for (const fs::path& story : {testing::ExampleSource(), fs::path(PP_SOURCE_DIR) / "demo/story"}) {
    SCOPED_TRACE(story.string());
    const KitRun run = RunKit("build --strict --no-preview '" + story.string() + "' '" +
                              (scratch.root() / story.filename()).string() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("warning"), std::string::npos) << run.output;
  }
}

// A story with faults of its own (its last state gives a step past the table, so the episode
// never ends) is written with --allow-errors, every fault still reported, and survives the round
// trip data -> sources -> data: every data file comes back byte for byte.
TEST(BuildMessages, AllowErrorsWritesAFaultyStoryThatSurvivesUnpackAndBuild) {
  ScratchFolder scratch;
  const fs::path src = scratch.CopyExample();
  ReplaceIn(src / "episode0/episode.toml", "step = \"end\" }]\nelse", "step = 120 }]\nelse");
  ReplaceIn(src / "episode0/episode.toml", "else = [{ person = \"anna\", step = \"end\" }]",
            "else = [{ person = \"anna\", step = 120 }]");
  const auto q = [](const fs::path& p) { return "'" + p.string() + "' "; };
  const fs::path data = scratch.root() / "data";
  const KitRun built = RunKit("build --allow-errors " + q(src) + q(data));
  ASSERT_EQ(built.status, 0) << built.output;
  EXPECT_NE(built.output.find("error: episode 0 has no way to step \"end\""), std::string::npos)
      << built.output;
  EXPECT_NE(built.output.find("panelplay-kit: 3 errors, 0 warnings; " + data.string() +
                              " written all the same (--allow-errors)"),
            std::string::npos)
      << built.output;

  const fs::path sources = scratch.root() / "sources";
  const KitRun unpacked = RunKit("unpack " + q(data) + q(sources));
  ASSERT_EQ(unpacked.status, 0) << unpacked.output;
  EXPECT_NE(unpacked.output.find("the story has faults of its own (3 errors, 1 warning"),
            std::string::npos)
      << unpacked.output;
  EXPECT_NE(unpacked.output.find("build it back with --allow-errors"), std::string::npos);
  const fs::path again = scratch.root() / "again";
  EXPECT_EQ(RunKit("build " + q(sources) + q(again)).status, 1);
  const KitRun rebuilt = RunKit("build --allow-errors --no-preview " + q(sources) + q(again));
  ASSERT_EQ(rebuilt.status, 0) << rebuilt.output;
  int files = 0;
  for (const auto& e : fs::directory_iterator(data)) {
    if (!e.is_regular_file() || e.path().filename().string()[0] == '.') continue;
    SCOPED_TRACE(e.path().filename().string());
    ++files;
    EXPECT_EQ(ReadText(again / e.path().filename()), ReadText(e.path()));
  }
  int written = 0;
  for (const auto& e : fs::directory_iterator(again)) written += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(written, files + 1);  // and the marker
  EXPECT_GE(files, 10);
}

// Every state of the example drawn by the engine, listed in an index page; a state the example
// does not have is refused by name.
TEST(Preview, AllStatesAreDrawnAndIndexed) {
  ScratchFolder scratch;
  const fs::path out = scratch.root() / "states";
  const KitRun all =
      RunKit("preview '" + testing::ExampleSource().string() + "' --all '" + out.string() + "'");
  ASSERT_EQ(all.status, 0) << all.output;
  const std::string index = ReadText(out / "index.html");
  for (const char* state : {"anna-hello", "anna-lamp", "anna-bye"}) {
    SCOPED_TRACE(state);
    const std::string file = std::string("0-") + state + ".png";
    EXPECT_NE(index.find("src=\"" + file + "\""), std::string::npos);
    EXPECT_GT(fs::file_size(out / file), 100u);
  }
  // Each state shows its own text: no two pictures are alike.
  EXPECT_NE(ReadText(out / "0-anna-hello.png"), ReadText(out / "0-anna-lamp.png"));
  EXPECT_NE(ReadText(out / "0-anna-lamp.png"), ReadText(out / "0-anna-bye.png"));

  const KitRun missing = RunKit("preview '" + testing::ExampleSource().string() +
                                "' anna-helo -o '" + (out / "x.png").string() + "'");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.output.find("no state named 'anna-helo' (did you mean 'anna-hello'?)"),
            std::string::npos)
      << missing.output;
}

// The example made a story of three episodes, each with its own words for Anna; the lamp talk of
// episode 2 only where a kept flag set in episode 1 holds.
fs::path ThreeEpisodes(const ScratchFolder& scratch) {
  const fs::path src = scratch.CopyExample();
  for (const char* episode : {"episode1", "episode2"}) {
    fs::copy(src / "episode0", src / episode, fs::copy_options::recursive);
    ReplaceIn(src / episode / "texts.txt", "Good evening", std::string("Hello from ") + episode);
  }
  ReplaceIn(src / "episode1/episode.toml", "effects = [\"+asked\"]",
            "effects = [\"+asked\", \"+told\"]");
  AppendText(src / "story.toml", "flags = [\"told\"]\n");
  ReplaceIn(src / "episode2/episode.toml", "if = [\"asked\"]", "if = [\"asked\", \"told\"]");
  return src;
}

// The text window (lines 144 to 183 of 200) of a preview.
std::vector<std::uint8_t> TextWindow(const fs::path& png) {
  const auto bytes = ReadFileBytes(png);
  EXPECT_TRUE(static_cast<bool>(bytes)) << png;
  if (!bytes) return {};
  const auto image = DecodePng(*bytes);
  EXPECT_TRUE(static_cast<bool>(image)) << png;
  if (!image) return {};
  const std::size_t row = static_cast<std::size_t>(image->width) * (image->paletted ? 1 : 3);
  const std::size_t top = static_cast<std::size_t>(image->height) * 144 / 200;
  const std::size_t bottom = static_cast<std::size_t>(image->height) * 184 / 200;
  return {image->pixels.begin() + static_cast<std::ptrdiff_t>(top * row),
          image->pixels.begin() + static_cast<std::ptrdiff_t>(bottom * row)};
}

// Each state of a later episode is drawn as a player reaching it sees it: its own text, not the
// episode's opening, with the kept flag set in the episode before it holding.
TEST(Preview, StatesOfALaterEpisodeShowTheirOwnTexts) {
  ScratchFolder scratch;
  const fs::path src = ThreeEpisodes(scratch);
  std::vector<std::vector<std::uint8_t>> windows;
  for (const char* state : {"2/anna-hello", "2/anna-lamp", "2/anna-bye", "0/anna-hello"}) {
    SCOPED_TRACE(state);
    const fs::path png = scratch.root() / (std::string(state).substr(2) + state[0] + ".png");
    const KitRun run =
        RunKit("preview '" + src.string() + "' " + state + " -o '" + png.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    windows.push_back(TextWindow(png));
    ASSERT_FALSE(windows.back().empty());
  }
  for (std::size_t a = 0; a < windows.size(); ++a) {
    for (std::size_t b = a + 1; b < windows.size(); ++b) {
      EXPECT_NE(windows[a], windows[b]) << a << " and " << b;
    }
  }
}

// An error in episode 0 stops the story, not the preview of a later episode that compiles:
// its states are still drawn, each with its own text; episode 0's are not.
TEST(Preview, AStateOfABrokenStoryIsDrawnWhenItsEpisodeCompiles) {
  ScratchFolder scratch;
  const fs::path src = ThreeEpisodes(scratch);
  ReplaceIn(src / "episode0/episode.toml", "text = \"bye\"", "text = \"by\"");
  std::vector<std::vector<std::uint8_t>> windows;
  for (const char* state : {"2/anna-hello", "2/anna-bye"}) {
    SCOPED_TRACE(state);
    const fs::path png = scratch.root() / (std::string(state).substr(2) + ".png");
    const KitRun run =
        RunKit("preview '" + src.string() + "' " + state + " -o '" + png.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("episode0/episode.toml:"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("episode 2 compiles alone"), std::string::npos) << run.output;
    windows.push_back(TextWindow(png));
  }
  EXPECT_NE(windows[0], windows[1]);
  const KitRun broken = RunKit("preview '" + src.string() + "' 0/anna-hello -o '" +
                               (scratch.root() / "x.png").string() + "'");
  EXPECT_EQ(broken.status, 1) << broken.output;
  EXPECT_NE(broken.output.find("no episode that compiles alone has a state '0/anna-hello'"),
            std::string::npos)
      << broken.output;
  EXPECT_FALSE(fs::exists(scratch.root() / "x.png"));
}

}  // namespace
}  // namespace pp::kit
