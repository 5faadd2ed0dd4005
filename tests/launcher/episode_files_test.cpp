// The launcher's check of every episode's files: a later episode's missing or unreadable file is
// named before play, and the episode with no files at all is where the story ends.
#include "launcher/episode_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kit/story_folder.h"
#include "platform/faulty_folder.h"
#include "platform/memory_folder.h"
#include "platform/real_folder.h"
#include "support/panelplay_run.h"
#include "support/temp_folders.h"

namespace pp::launcher {
namespace {

using Names = std::vector<std::string>;

// Builds a minimal story in memory and takes out the files named in without. A name that matches
// no key is passed over silently, so a misspelt one leaves the story whole.
std::unique_ptr<platform::MemoryFolder> StoryOf(int episodes, const Names& without) {
  const auto files = kit::StoryFiles(kit::MinimalStory(episodes));
  // ASSERT_TRUE works only in functions returning void, hence EXPECT_TRUE here.
  EXPECT_TRUE(files.ok());
  platform::MemoryFiles kept(files->begin(), files->end());
  for (const std::string& name : without) kept.erase(name);
  return std::make_unique<platform::MemoryFolder>(std::move(kept));
}

TEST(EpisodeFilesTest, NamesWhatEachEpisodeLacksUpToTheOneWithNoFiles) {
  struct Case {
    const char* what;
    int episodes;
    Names without;
    // Expected in the order of the report, not that of without: taking out garde0.bin and then E
    // is reported as E, garde0.bin.
    Names missing;
  };
  // Episodes count from 0, so three episodes end with number 2. Without music2.bin alone, episode
  // 2 still has other files and counts as incomplete; without all five of its files it counts as
  // the end of the story, and nothing is missing.
  const std::vector<Case> cases = {
      {"whole", 3, {}, {}},
      {"seven episodes, the most a story has", 7, {}, {}},
      {"later episodes lack files", 3, {"str1.dat", "music2.bin"}, {"str1.dat", "music2.bin"}},
      {"the start lacks a file", 2, {"garde0.bin", "E"}, {"E", "garde0.bin"}},
      {"the story ends where an episode has none",
       3,
       {"prese2.bin", "texte2.bin", "image2.bin", "music2.bin", "str2.dat"},
       {}},
  };
  for (const Case& c : cases) {
    const auto folder = StoryOf(c.episodes, c.without);
    const FileProblems problems = EpisodeFileProblems(*folder, 'E');
    EXPECT_EQ(problems.missing, c.missing) << c.what;
    EXPECT_TRUE(problems.denied.empty()) << c.what;
  }
}

TEST(EpisodeFilesTest, TellsAFileThatWillNotOpenFromAMissingOne) {
  // One file is absent from the story underneath, and two that are there refuse to open, so both
  // kinds of problem meet in one report.
  platform::FaultyFolder folder(StoryOf(2, {"image1.bin"}));
  platform::FaultPlan plan;
  // The plan says TEXTE1.BIN and the report texte1.bin: case makes no difference to the match. The
  // report also puts pretext.bin first, whatever the order here.
  plan.fail_open = {"TEXTE1.BIN", "pretext.bin"};
  folder.SetPlan(plan);
  const FileProblems problems = EpisodeFileProblems(folder, 'E');
  EXPECT_EQ(problems.missing, Names{"image1.bin"});
  EXPECT_EQ(problems.denied, (Names{"pretext.bin", "texte1.bin"}));
  EXPECT_EQ(DescribeProblems(problems),
            "missing: image1.bin; permission denied: pretext.bin texte1.bin");
}

TEST(EpisodeFilesTest, TheLauncherRefusesAStoryThatCannotBePlayedToItsEnd) {
  testing::TempFolders folders("pp-episode-files");
  ASSERT_TRUE(kit::WriteStoryFolder(kit::MinimalStory(3), folders.data()).ok());
  // Episode 2 keeps its other files, so this is a gap and not the end of the story.
  std::filesystem::remove(folders.data() / "str2.dat");
  const testing::PanelplayResult run =
      testing::RunPanelplay("--headless --data '" + folders.data().string() + "' --save-dir '" +
                            folders.save().string() + "'");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("cannot be played to its end; missing: str2.dat"), std::string::npos)
      << run.output;
}

// A file cut short and a name that is no regular file are named as such, each with its file,
// before play; a device is not called missing.
TEST(EpisodeFilesTest, NamesFilesCutShortAndNamesThatAreNoFile) {
  testing::TempFolders folders("pp-episode-files");
  const std::filesystem::path data = folders.data();
  ASSERT_TRUE(kit::WriteStoryFolder(kit::MinimalStory(2), data).ok());
  std::filesystem::resize_file(data / "texte0.bin", 0);
  // Unlike the empty texte0.bin, this file still has some bytes, so the fault is found in what
  // they would unpack to.
  std::filesystem::resize_file(data / "str1.dat", 40);
  std::filesystem::remove(data / "texte1.bin");
  // Reading /dev/zero never comes to an end, so the check has to learn what kind of file it is
  // before reading it through.
  std::filesystem::create_symlink("/dev/zero", data / "texte1.bin");
  std::filesystem::remove(data / "image1.bin");
  // The folder's name is in upper case and is still taken for image1.bin, the name the report
  // uses.
  std::filesystem::create_directory(data / "IMAGE1.BIN");
  std::filesystem::remove(data / "music1.bin");
  // The target does not exist, yet the name does, so it belongs under not_regular and missing
  // stays empty.
  std::filesystem::create_symlink(data / "gone", data / "music1.bin");
  platform::RealFolder folder(data);
  const FileProblems problems = EpisodeFileProblems(folder, 'E');
  EXPECT_TRUE(problems.missing.empty());
  EXPECT_EQ(problems.not_regular, (Names{"texte1.bin (a device)", "image1.bin (a folder)",
                                         "music1.bin (a link to nothing)"}));
  ASSERT_EQ(problems.faults.size(), 2u);
  EXPECT_EQ(problems.faults[0], "texte0.bin: empty, shorter than its 5-byte header");
  // With position 0, rfind can match only at the start, so this is a test for a prefix; the
  // unpacked size after it is left open.
  EXPECT_EQ(problems.faults[1].rfind("str1.dat: 40 bytes that unpack to ", 0), 0u)
      << problems.faults[1];

  // The same folder through the program itself: the names that are no regular file come first,
  // then each fault, with semicolons between them.
  const testing::PanelplayResult run = testing::RunPanelplay(
      "--headless --data '" + data.string() + "' --save-dir '" + folders.save().string() + "'");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(
      run.output.find("cannot be played to its end; not a regular file: texte1.bin (a device) "
                      "image1.bin (a folder) music1.bin (a link to nothing); texte0.bin: "
                      "empty, shorter than its 5-byte header; str1.dat: 40 bytes"),
      std::string::npos)
      << run.output;
}

}  // namespace
}  // namespace pp::launcher
