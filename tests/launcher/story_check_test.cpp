/*
 * Builds a complete one-episode story in a temporary folder, then renames and removes files and
 * checks which ones MissingStartFiles reports for a given adapter letter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "kit/story_folder.h"
#include "launcher/story_check.h"

namespace pp::launcher {
namespace {

TEST(StoryCheckTest, NamesEveryFileTheFirstEpisodeLacks) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pp-story-check-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(kit::WriteStoryFolder(kit::MinimalStory(1), dir).ok());
  EXPECT_EQ(MissingStartFiles(dir, 'E'), std::vector<std::string>{});

  // Names are matched as DOS matches them, whatever their case on disk.
  std::filesystem::rename(dir / "pretext.bin", dir / "PRETEXT.BIN");
  std::filesystem::remove(dir / "H");
  std::filesystem::remove(dir / "str0.dat");
  EXPECT_EQ(MissingStartFiles(dir, 'E'), std::vector<std::string>{"str0.dat"});
  // The same folder lacks one file more for H: the colour file asked for is the chosen adapter's
  // own, so its loss went unreported for E.
  EXPECT_EQ(MissingStartFiles(dir, 'H'), (std::vector<std::string>{"H", "str0.dat"}));
  // A folder that does not exist counts as lacking all eight files.
  EXPECT_EQ(MissingStartFiles(dir / "nowhere", 'E').size(), 8u);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pp::launcher
