#include <gtest/gtest.h>

#include "kit/story_folder.h"
#include "support/floppy_image.h"
#include "support/panelplay_run.h"
#include "support/zip_file.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using pp::testing::RunPanelplay;
std::string Panelplay() {
  return pp::testing::PanelplayPath();
}

TEST(PanelplayCliTest, HelpListsEveryOption) {
  ASSERT_TRUE(std::filesystem::exists(Panelplay())) << Panelplay();
  const pp::testing::PanelplayResult help = RunPanelplay("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* option :
       {"--data", "--save-dir", "--adapter", "E|C|A|T|H", "--headless", "--input", "--snapshots",
        "--record-audio", "-- ARG1 ARG2", "--help", "--version",
        "--transcript", "--speak", "Ctrl+T", "Ctrl+L"}) {
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
  }
  // The developer settings stay out of the help.
  EXPECT_EQ(help.output.find("--near-heap-bytes"), std::string::npos);
  EXPECT_EQ(help.output.find("--launcher-marker"), std::string::npos);
  // The game's keys, each with what it does, and the window's.
  for (const char* line : {"  s, then 0-9    save in that slot\n", "  Esc, then Y    quit",
                           "  left click     confirm where it points\n", "  F5             menu"}) {
    EXPECT_NE(help.output.find(line), std::string::npos) << line;
  }
}

TEST(PanelplayCliTest, ExplainsWhatIsMissingOrWrong) {
  const std::filesystem::path dir = std::filesystem::path(PP_BINARY_DIR) / "panelplay_cli_test";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "bad.txt") << "Enter\nDown Entr\n";
  const std::string data = " --data '" + dir.string() + "'";

  // Without --data the built-in demo plays; with no input it waits at its title page.
  const pp::testing::PanelplayResult no_data =
      RunPanelplay("--headless --save-dir '" + (dir / "save").string() + "'");
  EXPECT_EQ(no_data.status, 3) << no_data.output;

  // A folder that is not a story: the launcher names the files the first episode lacks.
  const pp::testing::PanelplayResult not_a_story = RunPanelplay("--headless" + data);
  EXPECT_EQ(not_a_story.status, 2);
  EXPECT_NE(not_a_story.output.find("missing: pretext.bin E garde0.bin"), std::string::npos)
      << not_a_story.output;

  // A save folder that is the data folder could never be written: refused before the game.
  const pp::testing::PanelplayResult same_folder =
      RunPanelplay("--headless" + data + " --save-dir '" + dir.string() + "'");
  EXPECT_EQ(same_folder.status, 2);
  EXPECT_NE(same_folder.output.find("must not be the data folder"), std::string::npos)
      << same_folder.output;

  const pp::testing::PanelplayResult bad_script =
      RunPanelplay("--headless --save-dir '" + (dir / "save").string() + "' --input '" +
                   (dir / "bad.txt").string() + "'");
  EXPECT_EQ(bad_script.status, 2);
  EXPECT_NE(bad_script.output.find("bad.txt:2: unknown token 'Entr'"), std::string::npos)
      << bad_script.output;

  // The transcript on standard output: the title page, then the text after it, then the wait.
  std::ofstream(dir / "title.txt") << "Enter\n";
  const std::string title = " --save-dir '" + (dir / "save").string() + "' --input '" +
                            (dir / "title.txt").string() + "'";
  const pp::testing::PanelplayResult to_stdout = RunPanelplay("--headless --transcript -" + title);
  EXPECT_EQ(to_stdout.status, 3) << to_stdout.output;
  EXPECT_NE(to_stdout.output.find("PICTURES AND WORDS\na story in seven episodes\n"),
            std::string::npos)
      << to_stdout.output;
  EXPECT_NE(to_stdout.output.find("episodes\ntold by its authors\n\nPoint with the mouse or the\n"),
            std::string::npos)
      << to_stdout.output;
  // A transcript that cannot be made, or not written whole, fails the run and says so.
  const pp::testing::PanelplayResult no_folder =
      RunPanelplay("--headless --transcript '" + (dir / "no" / "t.txt").string() + "'" + title);
  EXPECT_EQ(no_folder.status, 2);
  EXPECT_NE(no_folder.output.find("t.txt: No such file or directory"), std::string::npos)
      << no_folder.output;
  const pp::testing::PanelplayResult full =
      RunPanelplay("--headless --transcript /dev/full" + title);
  EXPECT_EQ(full.status, 2);
  EXPECT_NE(full.output.find("transcript /dev/full was not written whole"), std::string::npos)
      << full.output;

  const pp::testing::PanelplayResult bad_adapter =
      RunPanelplay("--headless" + data + " --adapter X");
  EXPECT_NE(bad_adapter.status, 0);
  EXPECT_NE(bad_adapter.output.find("--adapter"), std::string::npos) << bad_adapter.output;
}

// Damaged or hostile stories in a zip or on a floppy: each is named with its fault before any game
// starts, status 2, and nothing appears outside the save folder.
TEST(PanelplayCliTest, ADamagedOrUnsafeArchiveOrImageIsRefusedWithStatus2) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(PP_BINARY_DIR) / "panelplay_cli_archives";
  fs::remove_all(dir);
  const fs::path story = dir / "story";
  const fs::path work = dir / "work";
  fs::create_directories(work / "save");
  fs::create_directories(story);
  ASSERT_TRUE(pp::kit::WriteStoryFolder(pp::kit::MinimalStory(1), story).ok());

  auto members = pp::testing::FolderMembers(story, "STORY");
  members.emplace_back("../x", std::vector<std::uint8_t>(3, 1));
  ASSERT_TRUE(pp::testing::WriteZip(dir / "climbs.zip", members));
  members.back() = {"STORY/BOMB.DAT", std::vector<std::uint8_t>(20u << 20, 0)};
  ASSERT_TRUE(pp::testing::WriteZip(dir / "bomb.zip", members));

  const fs::path image = dir / "good.img";
  ASSERT_TRUE(pp::testing::FloppyOfFolder(image, story, "STORY")) << "mtools is needed";
  std::vector<std::uint8_t> bytes = pp::testing::ReadAll(image);
  pp::testing::WriteAll(dir / "truncated.img", {bytes.begin(), bytes.begin() + 200 * 1024});
  // Every cluster of the FAT leads back to itself, as on a damaged disk.
  for (std::uint16_t c = 2; c < 400; ++c) pp::testing::SetFatEntry(bytes, c, c);
  pp::testing::WriteAll(dir / "loop.img", bytes);

  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"climbs.zip", "the name ../x climbs out of the archive"},
      {"bomb.zip", "BOMB.DAT would unpack to more than 16 MB"},
      {"truncated.img", "the floppy image is truncated"},
      {"loop.img", "chain in the FAT loops back to cluster"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const pp::testing::PanelplayResult run =
        RunPanelplay("--headless --data '" + (dir / c.file).string() + "' --save-dir '" +
                     (work / "save").string() + "' --snapshots '" + work.string() + "'");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
  EXPECT_FALSE(fs::exists(dir / "x"));
  EXPECT_FALSE(fs::exists(work / "x"));
  EXPECT_TRUE(fs::is_empty(work / "save"));
  fs::remove_all(dir);
}

}  // namespace

namespace {

// Every usage error and every input the runner cannot use ends at once with status 2 and one
// line that names the problem, control bytes shown escaped.
TEST(PanelplayCliTest, UsageErrorsAndUnusableInputsExitTwoWithOneLine) {
  const std::filesystem::path dir = std::filesystem::path(PP_BINARY_DIR) / "panelplay_cli_usage";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "escape.txt") << "Enter \x1b[31mx\n";
  // A 15 MB token with a byte of no UTF-8 sequence at its start.
  std::ofstream(dir / "long.txt") << "\xFF" << std::string(15u << 20, 'z') << "\n";
  std::ofstream(dir / "minus.txt") << "Enter*-1\n";
  std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
  const std::string fifo = (dir / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string save = " --headless --save-dir '" + (dir / "save").string() + "'";
  struct Case {
    std::string arguments;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"--bogus",
       "panelplay: The following argument was not expected: --bogus (see panelplay --help)"},
      {"--input", "--input: 1 required FILE missing (see panelplay --help)"},
      {"--adapter X", "X not in {E,C,A,T,H} (see panelplay --help)"},
      {"--scale 9", " (see panelplay --help)"},
      {"--data /nonexistent/story", "Path does not exist: /nonexistent/story"},
      {save + " --input /dev/zero", "/dev/zero is not a regular file"},
      {save + " --input '" + fifo + "'", "fifo is not a regular file"},
      {save + " --input '" + dir.string() + "'", "panelplay_cli_usage is a folder, not a file"},
      {save + " --input '" + (dir / "none.txt").string() + "'", "none.txt: no such file"},
      {save + " --input - < /dev/zero", "standard input is larger than 16 MB"},
      {save + " --input '" + (dir / "escape.txt").string() + "'",
       "escape.txt:1: unknown token '\\x1B[31mx'"},
      {save + " --input '" + (dir / "long.txt").string() + "'",
       "long.txt:1: unknown token '\\xFF" + std::string(73, 'z') + "...'"},
      {save + " --input '" + (dir / "minus.txt").string() + "'",
       "minus.txt:1: a repeat takes a count 1 to 100000: 'Enter*-1'"},
      // Hidden options are named too.
      {"--dos-pool-paragraphs -1",
       "panelplay: --dos-pool-paragraphs: takes a whole number 0 to 4294967295, not '-1' (see "
       "panelplay --help)"},
      {"--near-heap-bytes 4294967296", "--near-heap-bytes: takes a whole number 0 to 4294967295"},
      // An empty path names nothing.
      {"--headless --save-dir ''",
       "panelplay: --save-dir: takes a path, not an empty value (see "
       "panelplay --help)"},
      {"--headless --input ''", "--input: takes a path, not an empty value"},
      {"--headless --transcript ''", "--transcript: takes a path, not an empty value"},
      {"--headless --record-audio ''", "--record-audio: takes a path, not an empty value"},
      {"--headless --snapshots ''", "--snapshots: takes a path, not an empty value"},
      {"--headless --data ''", "--data: takes a path, not an empty value"},
      // Folders and the recording's place looked at before play.
      {" --headless --save-dir '" + (dir / "dangling").string() + "'",
       "dangling: it is a link to " + (dir / "nowhere").string() + ", which does not exist"},
      {save + " --record-audio '" + (dir / "none" / "a.wav").string() + "'",
       "cannot write the recording " + (dir / "none" / "a.wav").string() + ": its folder " +
           (dir / "none").string() + " does not exist"},
      {save + " --record-audio '" + dir.string() + "'", "panelplay_cli_usage: it is a folder"},
  };
  for (const Case& c : cases) {
    const pp::testing::PanelplayResult result = RunPanelplay(c.arguments);
    EXPECT_EQ(result.status, 2) << c.arguments << "\n" << result.output;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << c.arguments << "\n"
                                                                << result.output;
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
    EXPECT_EQ(result.output.find('\x1b'), std::string::npos) << c.arguments;
  }
  // Words after "--" go to the engine as they stand; it refuses one word with its own status 1,
  // and the launcher says why.
  const pp::testing::PanelplayResult one_word = RunPanelplay(save + " -- A");
  EXPECT_EQ(one_word.status, 1);
  EXPECT_NE(one_word.output.find("refused the words after --"), std::string::npos)
      << one_word.output;
  std::filesystem::remove_all(dir);
}

}  // namespace
