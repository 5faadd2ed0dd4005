// The built-in demo story played from its title page to its end through the headless runner, on
// every adapter; and the toolkit's checker on its sources.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "host/png_writer.h"
#include "support/floppy_image.h"
#include "support/panelplay_run.h"
#include "support/zip_file.h"

namespace pp {
namespace {

namespace fs = std::filesystem;

const fs::path kDemoTests = fs::path(PP_SOURCE_DIR) / "tests" / "demo";

class DemoWalkthroughTest : public ::testing::Test {
 protected:
  DemoWalkthroughTest() {
    root_ = fs::temp_directory_path() /
            ("pp-demo-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  ~DemoWalkthroughTest() override { fs::remove_all(root_); }

  // Without --data among `more` (further arguments) the story comes from inside the program.
  testing::PanelplayResult Walk(const std::string& adapter,
                                const std::string& script = "walkthrough.txt",
                                const std::string& run = "", const std::string& more = "") {
    return testing::RunPanelplay("--headless --adapter " + adapter + " --save-dir '" +
                                 (root_ / run / "save").string() + "' --snapshots '" +
                                 (root_ / run / "snaps").string() + "' --input '" +
                                 (kDemoTests / script).string() + "' " + more);
  }
  host::Frame Snap(const std::string& name, const std::string& run = "") {
    const auto frame = host::ReadPng(root_ / run / "snaps" / (name + ".png"));
    EXPECT_TRUE(frame.has_value()) << name;
    return frame.value_or(host::Frame{});
  }
  // The opening screen of every episode, the saved game of episode 3 loaded in episode 5, and
  // the last picture, against the goldens. Regenerate them with scripts/update-demo-goldens.sh
  // after a deliberate change.
  void ExpectGoldens(const std::string& run = "") {
    for (const char* name : {"episode0", "episode1", "episode2", "episode3", "episode4", "episode5",
                             "episode6", "loaded", "end"}) {
      SCOPED_TRACE(name);
      const auto expected = host::ReadPng(kDemoTests / "expected" / (std::string(name) + ".png"));
      ASSERT_TRUE(expected.has_value());
      const host::Frame shown = Snap(name, run);
      ASSERT_EQ(shown.width, expected->width);
      ASSERT_EQ(shown.height, expected->height);
      EXPECT_TRUE(shown.rgb == expected->rgb);
    }
  }

  fs::path root_;
};

TEST_F(DemoWalkthroughTest, EgaPlaysToTheEndAndEveryEpisodeOpensAsExpected) {
  const auto run = Walk("E");
  ASSERT_EQ(run.status, 0) << run.output;

  ExpectGoldens();
  // Every episode looks different from the one before it.
  EXPECT_FALSE(Snap("episode2").rgb == Snap("episode3").rgb);

  // The replay in episode 2 puts the story back on the screen exactly as the moves left it.
  const host::Frame before = Snap("before-replay");
  const host::Frame replayed = Snap("replayed");
  ASSERT_FALSE(before.rgb.empty());
  EXPECT_TRUE(before.rgb == replayed.rgb);

  // The game saved in episode 3 is in the save folder, and the demo's data never is.
  EXPECT_EQ(fs::file_size(root_ / "save" / "skar3"), 348u);
  EXPECT_FALSE(fs::exists(root_ / "save" / "pretext.bin"));
}

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The same plan played by clicking each cell, and by taking turns with keys, clicks and the stick,
// shows the same screens and saves the same game as the keys alone.
TEST_F(DemoWalkthroughTest, ClicksAndMixedDevicesPlayTheSameGameAsKeys) {
  const auto keys = Walk("E", "walkthrough.txt", "keys");
  ASSERT_EQ(keys.status, 0) << keys.output;
  const std::string saved = FileBytes(root_ / "keys" / "save" / "skar3");
  ASSERT_EQ(saved.size(), 348u);
  for (const char* script : {"walkthrough-clicks.txt", "walkthrough-mixed.txt"}) {
    SCOPED_TRACE(script);
    const auto run = Walk("E", script, script);
    ASSERT_EQ(run.status, 0) << run.output;
    ExpectGoldens(script);
    EXPECT_TRUE(Snap("replayed", script).rgb == Snap("replayed", "keys").rgb);
    EXPECT_EQ(FileBytes(root_ / script / "save" / "skar3"), saved);
  }
}

// A move of the pointing device while the game hides its pointer (the title page, the page after
// it) waits, and the pointer goes there as soon as the episode shows it.
TEST_F(DemoWalkthroughTest, APointMadeWhileThePointerIsHiddenWaitsForIt) {
  const auto run = [&](const std::string& name, const std::string& script) {
    const fs::path path = root_ / (name + ".txt");
    std::ofstream(path) << script << " snap:" << name << "\n";
    const auto result = testing::RunPanelplay(
        "--headless --save-dir '" + (root_ / "save").string() + "' --snapshots '" +
        (root_ / "snaps").string() + "' --input '" + path.string() + "'");
    EXPECT_EQ(result.status, 3) << name << ": " << result.output;
    return Snap(name);
  };
  const host::Frame early = run("early", "point:12,20 Space Enter wait:100");
  const host::Frame late = run("late", "Space Enter point:12,20 wait:100");
  const host::Frame home = run("home", "Space Enter wait:100");
  ASSERT_FALSE(home.rgb.empty());
  EXPECT_TRUE(early.rgb == late.rgb);
  EXPECT_FALSE(early.rgb == home.rgb);
}

TEST_F(DemoWalkthroughTest, EveryOtherAdapterPlaysToTheEndToo) {
  for (const char* adapter : {"C", "A", "T", "H"}) {
    SCOPED_TRACE(adapter);
    fs::remove_all(root_ / "save");
    fs::remove_all(root_ / "snaps");
    const auto run = Walk(adapter);
    EXPECT_EQ(run.status, 0) << run.output;
    // The end is reached only through the last picture, so its snapshot must exist.
    EXPECT_TRUE(fs::exists(root_ / "snaps" / "end.png"));
  }
}

// The demo's data as a player keeps a story: on a 720 KB floppy made by mtools, in a folder,
// under the upper-case names DOS gave, and in a zip of that folder.
TEST_F(DemoWalkthroughTest, AFloppyImageAndAZipOfTheDemoPlayToTheSameGoldens) {
  const fs::path data = fs::path(PP_BINARY_DIR) / "demo" / "data";
  const fs::path image = root_ / "tide.img";
  ASSERT_TRUE(testing::FloppyOfFolder(image, data, "TIDE")) << "mtools is needed";
  const fs::path zip = root_ / "tide.zip";
  ASSERT_TRUE(testing::WriteZip(zip, testing::FolderMembers(data, "TIDE")));
  for (const fs::path& story : {image, zip}) {
    SCOPED_TRACE(story.filename().string());
    fs::remove_all(root_ / "save");
    fs::remove_all(root_ / "snaps");
    const auto run = Walk("E", "walkthrough.txt", "", "--data '" + story.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("playing the story in TIDE of " + story.string()), std::string::npos)
        << run.output;
    ExpectGoldens();
    EXPECT_EQ(fs::file_size(root_ / "save" / "skar3"), 348u);
  }
}

// The demo's sources as --data: built in memory, they play as the built-in story does.
TEST_F(DemoWalkthroughTest, TheSourcesPlayToTheSameGoldens) {
  const fs::path sources = fs::path(PP_SOURCE_DIR) / "demo" / "story";
  const auto run = Walk("E", "walkthrough.txt", "", "--data '" + sources.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  ExpectGoldens();
  // Nothing is written into the sources.
  EXPECT_FALSE(fs::exists(sources / "perstmp.dat"));
}

// The first episode played in the story's own words, zones by name and choices by number, opens
// the second as the keys do.
TEST_F(DemoWalkthroughTest, ZoneAndChooseStepsPlayTheFirstEpisode) {
  const fs::path sources = fs::path(PP_SOURCE_DIR) / "demo" / "story";
  const auto run = Walk("E", "walkthrough-zones.txt", "", "--data '" + sources.string() + "'");
  // The script ends in episode 1, which then waits for the player.
  ASSERT_EQ(run.status, 3) << run.output;
  for (const char* name : {"episode0", "episode1"}) {
    SCOPED_TRACE(name);
    const auto expected = host::ReadPng(kDemoTests / "expected" / (std::string(name) + ".png"));
    ASSERT_TRUE(expected.has_value());
    EXPECT_TRUE(Snap(name).rgb == expected->rgb);
  }
  // Nothing but zone: and choose: moved the story on.
  std::ifstream script(kDemoTests / "walkthrough-zones.txt");
  std::string token;
  int moves = 0;
  for (std::string line; std::getline(script, line);) {
    line = line.substr(0, line.find("//"));
    std::istringstream words(line);
    while (words >> token) {
      if (token.rfind("snap:", 0) == 0 || token == "Space" || token == "a") continue;
      EXPECT_TRUE(token.rfind("zone:", 0) == 0 || token.rfind("choose:", 0) == 0) << token;
      ++moves;
    }
  }
  EXPECT_EQ(moves, 22);

  // The kit's preview of that state, drawn by the engine from a saved game, is the same screen.
  const fs::path preview = root_ / "preview.png";
  const std::string command = "'" + std::string(PP_BINARY_DIR) + "/panelplay-kit' preview '" +
                              sources.string() + "' mar-hello -o '" + preview.string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const auto drawn = host::ReadPng(preview);
  ASSERT_TRUE(drawn.has_value());
  EXPECT_TRUE(drawn->rgb == Snap("mar-hello").rgb);
}

// A broken source folder is refused with the kit's own lines and status 2.
TEST_F(DemoWalkthroughTest, SourcesWithAnErrorAreRefusedAsTheKitReportsThem) {
  const fs::path sources = root_ / "story";
  fs::copy(fs::path(PP_SOURCE_DIR) / "demo" / "story", sources, fs::copy_options::recursive);
  std::ofstream(sources / "story.toml", std::ios::app) << "titel = 1\n";
  const auto run = Walk("E", "walkthrough.txt", "", "--data '" + sources.string() + "'");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("story.toml:"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(": error: unknown key 'titel' (did you mean 'title'?)"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("panelplay: " + sources.string() + ": 1 error"), std::string::npos)
      << run.output;
}

// The words without any white space, so that where a line broke does not matter.
std::string Squeezed(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c != ' ' && c != '\n') out.push_back(c);
  }
  return out;
}

// The words of each text of a text source as its author wrote them (UTF-8), the {...} codes
// and the lines before the first "=== name" left out.
std::vector<std::string> SourceWords(const std::string& source) {
  std::vector<std::string> texts;
  std::size_t at = 0;
  while (at < source.size()) {
    std::size_t end = source.find('\n', at);
    if (end == std::string::npos) end = source.size();
    const std::string line = source.substr(at, end - at);
    at = end + 1;
    if (line.rfind("=== ", 0) == 0) {
      texts.emplace_back();
    } else if (!texts.empty()) {
      for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '{') {
          i = line.find('}', i);
          if (i == std::string::npos) break;
        } else if (line[i] != ' ') {
          texts.back().push_back(line[i]);
        }
      }
    }
  }
  return texts;
}

// Splits a transcript into its blocks at the blank lines between them.
std::vector<std::string> Blocks(const std::string& transcript) {
  std::vector<std::string> blocks;
  std::size_t start = 0;
  while (start < transcript.size()) {
    std::size_t end = transcript.find("\n\n", start);
    if (end == std::string::npos) end = transcript.size();
    blocks.push_back(transcript.substr(start, end - start));
    start = end + 2;
  }
  return blocks;
}

TEST_F(DemoWalkthroughTest, TheTranscriptIsTheGoldenOneInTheSourcesOwnWords) {
  const fs::path transcript = root_ / "transcript.txt";
  const auto run = Walk("E", "walkthrough.txt", "", "--transcript '" + transcript.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  // Regenerate with scripts/update-demo-goldens.sh after a deliberate change of the story.
  const std::string shown = FileBytes(transcript);
  EXPECT_EQ(shown, FileBytes(kDemoTests / "expected" / "walkthrough-transcript.txt"));

  // Every source text's words, and the episode it belongs to (-1 for the common texts).
  std::vector<std::pair<std::string, int>> sources;
  const fs::path story = fs::path(PP_SOURCE_DIR) / "demo" / "story";
  for (int episode = -1; episode <= 6; ++episode) {
    const fs::path file = episode < 0 ? story / "common.txt"
                                      : story / ("episode" + std::to_string(episode)) / "texts.txt";
    for (std::string& words : SourceWords(FileBytes(file))) {
      sources.emplace_back(std::move(words), episode);
    }
    ASSERT_FALSE(sources.empty()) << file;
  }
  // Each block is a source text word for word, or one of the program's own lines: the title
  // page, a confirmed choice's mark before its text, the end.
  const std::vector<std::string> blocks = Blocks(shown);
  ASSERT_GT(blocks.size(), 100u);
  EXPECT_EQ(blocks.front().substr(0, blocks.front().find('\n')), "An illustrated story engine by");
  EXPECT_EQ(blocks.back(), "[the end]\n");
  std::set<int> episodes_heard;
  int chosen = 0;
  for (std::size_t i = 1; i + 1 < blocks.size(); ++i) {
    std::string words = blocks[i];
    if (words.rfind("[chosen] ", 0) == 0) {
      words = words.substr(9);
      ++chosen;
    }
    bool found = false;
    for (const auto& [source, episode] : sources) {
      if (source == Squeezed(words)) {
        found = true;
        episodes_heard.insert(episode);
      }
    }
    EXPECT_TRUE(found) << "not a text of the sources: " << blocks[i];
  }
  EXPECT_GT(chosen, 10);
  EXPECT_EQ(episodes_heard, (std::set<int>{-1, 0, 1, 2, 3, 4, 5, 6}));
}

// The kinds of block in a transcript, in order: a text, a confirmed choice, the end.
std::vector<std::string> BlockKinds(const std::vector<std::string>& blocks) {
  std::vector<std::string> kinds;
  for (const std::string& b : blocks) {
    kinds.push_back(b.rfind("[chosen] ", 0) == 0   ? "chosen"
                    : b.rfind("[the end]", 0) == 0 ? "end"
                                                   : "text");
  }
  return kinds;
}

TEST_F(DemoWalkthroughTest, InFrenchTheWalkthroughPlaysTheSameWayToTheEndInFrench) {
  const fs::path transcript = root_ / "transcript.txt";
  const auto run = Walk("E", "walkthrough.txt", "fr",
                        "--language fr --transcript '" + transcript.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("panelplay: playing the story's translation into fr\n"),
            std::string::npos)
      << run.output;
  // Regenerate with scripts/update-demo-goldens.sh after a deliberate change of the translation.
  const std::string shown = FileBytes(transcript);
  EXPECT_EQ(shown, FileBytes(kDemoTests / "expected" / "walkthrough-transcript-fr.txt"));
  // The same way through, text for text, and not one of them left in English.
  const std::vector<std::string> french = Blocks(shown);
  const std::vector<std::string> english =
      Blocks(FileBytes(kDemoTests / "expected" / "walkthrough-transcript.txt"));
  EXPECT_EQ(BlockKinds(french), BlockKinds(english));
  std::set<std::string> sources;
  const fs::path story = fs::path(PP_SOURCE_DIR) / "demo" / "story";
  for (int episode = -1; episode <= 6; ++episode) {
    const fs::path file = episode < 0 ? story / "common.txt"
                                      : story / ("episode" + std::to_string(episode)) / "texts.txt";
    for (std::string& words : SourceWords(FileBytes(file))) sources.insert(std::move(words));
  }
  // The title page is the program's own.
  for (std::size_t i = 1; i + 1 < french.size(); ++i) {
    EXPECT_FALSE(sources.contains(Squeezed(french[i]))) << "in English: " << french[i];
  }
  // The same from the demo's built data folder, whose fr/ the kit wrote.
  const fs::path from_data = root_ / "from-data.txt";
  const auto data_run = Walk("E", "walkthrough.txt", "fr-data",
                             "--language fr --data '" PP_BINARY_DIR "/demo/data' --transcript '" +
                                 from_data.string() + "'");
  ASSERT_EQ(data_run.status, 0) << data_run.output;
  EXPECT_EQ(FileBytes(from_data), shown);
}

TEST_F(DemoWalkthroughTest, ALanguageTheStoryHasNoTranslationIntoPlaysTheOriginalAndSaysSo) {
  const fs::path transcript = root_ / "transcript.txt";
  const auto run = Walk("E", "walkthrough.txt", "de",
                        "--language de_DE.UTF-8 --transcript '" + transcript.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find(
                "panelplay: the story has no translation into de_DE.UTF-8; playing the original\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(FileBytes(transcript),
            FileBytes(kDemoTests / "expected" / "walkthrough-transcript.txt"));
}

TEST(DemoSourcesTest, TheCheckerFindsNothing) {
  const std::string kit = std::string(PP_BINARY_DIR) + "/panelplay-kit";
  const std::string command =
      "'" + kit + "' check '" + std::string(PP_SOURCE_DIR) + "/demo/story' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  const int raw = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << output;
  EXPECT_EQ(output, "");
}

}  // namespace
}  // namespace pp
