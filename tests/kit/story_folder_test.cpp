/*
 * Checks that a story is written as a set of binary files that read back as the same data, and
 * that stories breaking a limit are refused. The first test goes through the disk:
 * WriteStoryFolder fills a scratch folder, then readers for several file kinds compare what they
 * find with the story in memory. The second calls StoryFiles alone, so it needs no folder and no
 * fixture.
 */
#include "kit/story_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <set>
#include <string>

#include "kit/file_io.h"
#include "kit/picture_bank.h"
#include "kit/tune_file.h"

namespace pp::kit {
namespace {

namespace fs = std::filesystem;

class StoryFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep folders apart when tests run at the same time.
    folder_ = fs::temp_directory_path() /
              ("kit_story_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
};

TEST_F(StoryFolderTest, WritesEveryFileUnderItsName) {
  StoryFolder story = MinimalStory(2);
  // Set in episode 1 only, so the checks on str1.dat and texte1.bin prove that each episode's own
  // data reaches its own files.
  story.episodes[1].world.persons[2] = {5, 0, 1, 0};
  story.episodes[1].texts.push_back({'S', 'E', 'C', 'O', 'N', 'D'});
  ASSERT_TRUE(WriteStoryFolder(story, folder_));

  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_)) {
    names.insert(entry.path().filename().string());
  }
  // Seven shared files and five per episode, 7 + 2 * 5 = 17. Comparing whole sets also catches a
  // file too many.
  const std::set<std::string> expected = {
      "pretext.bin", "garde0.bin", "E",          "C",          "A",          "T",
      "H",           "prese0.bin", "texte0.bin", "image0.bin", "music0.bin", "str0.dat",
      "prese1.bin",  "texte1.bin", "image1.bin", "music1.bin", "str1.dat"};
  EXPECT_EQ(names, expected);

  auto world = ReadWorldFile(ReadFileBytes(folder_ / "str1.dat").value());
  ASSERT_TRUE(world) << world.error();
  EXPECT_EQ(world->persons[2], (PersonRecord{5, 0, 1, 0}));
  auto texts = ReadTextFile(TextFileKind::kEpisode, ReadFileBytes(folder_ / "texte1.bin").value());
  ASSERT_TRUE(texts);
  EXPECT_EQ(texts->texts, story.episodes[1].texts);
  auto common = ReadTextFile(TextFileKind::kCommon, ReadFileBytes(folder_ / "pretext.bin").value());
  ASSERT_TRUE(common);
  EXPECT_EQ(common->texts.size(), 11u);
  // The title picture starts the data area, where the engine decodes it.
  auto title = ReadPictureBank(ReadFileBytes(folder_ / "garde0.bin").value());
  ASSERT_TRUE(title);
  EXPECT_EQ(DecodePicture(title->data).value(), story.title);
  auto presentation = ReadPictureBank(ReadFileBytes(folder_ / "prese1.bin").value());
  ASSERT_TRUE(presentation);
  EXPECT_EQ(DecodeBankPicture(*presentation, 1)->lines, 144);
  EXPECT_EQ(DecodeBankPicture(*presentation, 2)->columns, 10);
  EXPECT_TRUE(CheckTune(ReadTuneFile(ReadFileBytes(folder_ / "music0.bin").value()).value()));
}

TEST(StoryFiles, RefusesWhatTheEngineCouldNotLoad) {
  StoryFolder no_restart = MinimalStory(1);
  no_restart.episodes[0].tune = {0xC1};
  StoryFolder full_store = MinimalStory(1);
  full_store.common_texts.assign(1, Text(1999, 'a'));
  full_store.episodes[0].texts.assign(1, Text(5999, 'b'));  // 2000 + 1 + 6000 bytes
  StoryFolder bad_picture = MinimalStory(1);
  bad_picture.episodes[0].pictures[1].pixels[3] = 20;
  // The array holds copies, so changing full_store after the loop leaves these cases alone.
  const StoryFolder cases[] = {no_restart, full_store, bad_picture, MinimalStory(0),
                               MinimalStory(11)};
  for (const StoryFolder& story : cases) EXPECT_FALSE(StoryFiles(story));

  // One byte less gives 2000 + 1 + 5999 = 8000, which fits, while the 8001 above did not.
  full_store.episodes[0].texts.assign(1, Text(5998, 'b'));
  EXPECT_TRUE(StoryFiles(full_store));
}

}  // namespace
}  // namespace pp::kit
