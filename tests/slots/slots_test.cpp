// The save slots as a front end lists them: episode and date from the saved game, the picture
// kept beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>

#include "host/png_writer.h"
#include "slots/slot_files.h"
#include "slots/slot_info.h"
#include "story/saved_game.h"
#include "support/temp_folders.h"

namespace pp::slots {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> SavedGame(std::uint16_t episode) {
  SavedGameRecord r;
  r.EpisodeNumber = episode;
  r.CurrentPerson = 3;
  r.StoryText = 0x1234;  // the bytes around the episode are not zero
  const auto bytes = SavedGameBytes(r);
  return {bytes.begin(), bytes.end()};
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

TEST(SlotInfoTest, TheEpisodeComesFromAWholeSavedGame) {
  for (std::uint16_t episode : {0, 4, 6}) EXPECT_EQ(SavedGameEpisode(SavedGame(episode)), episode);
  EXPECT_EQ(SavedGameEpisode(SavedGame(7)), std::nullopt);
  std::vector<std::uint8_t> short_game = SavedGame(2);
  short_game.pop_back();
  EXPECT_EQ(SavedGameEpisode(short_game), std::nullopt);
  EXPECT_EQ(SavedGameEpisode({}), std::nullopt);
  EXPECT_EQ(SavedGameName(3), "skar3");
  EXPECT_EQ(ThumbnailName(9), "skar9.png");
}

TEST(SlotInfoTest, TheThumbnailAveragesThePixelsItCovers) {
  // A 640 x 200 screen: a black and white checkerboard on the left half, a colour on the right.
  host::Frame screen{640, 200, std::vector<std::uint32_t>(640 * 200)};
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 640; ++x) {
      screen.rgb[y * 640 + x] = x < 320 ? ((x + y) % 2 ? 0xFFFFFF : 0x000000) : 0x2050A0;
    }
  }
  const host::Frame small = MakeThumbnail(screen);
  ASSERT_EQ(small.width, kThumbnailWidth);
  ASSERT_EQ(small.height, kThumbnailHeight);
  ASSERT_EQ(small.rgb.size(), 160u * 120u);
  // 4 x 5 source pixels for most, 4 x 1 or 4 x 2 for some rows: always an even grey on the left.
  for (int y : {0, 1, 59, 119}) {
    const std::uint32_t grey = small.rgb[y * 160 + 10];
    EXPECT_NEAR(static_cast<int>(grey >> 16), 0x80, 0x20) << y;
    EXPECT_EQ(grey >> 16, grey & 0xFF) << y;
    EXPECT_EQ(small.rgb[y * 160 + 150], 0x2050A0u) << y;
  }
  EXPECT_TRUE(MakeThumbnail(host::Frame{}).rgb.empty());
}

TEST(SlotFilesTest, TheFolderListsUsedSlotsWithDateAndPicture) {
  testing::TempFolders folders("pp-slots");
  const fs::path save = folders.save();
  for (const SlotInfo& info : ReadSlots(save)) EXPECT_FALSE(info.used) << info.slot;

  WriteFile(save / "skar3", SavedGame(2));
  const auto when = std::chrono::system_clock::from_time_t(1'700'000'000);
  fs::last_write_time(save / "skar3", std::chrono::file_clock::from_sys(when));
  std::vector<std::uint8_t> long_game = SavedGame(1);
  long_game.push_back(0);
  WriteFile(save / "skar5", long_game);
  WriteFile(save / "skar7", SavedGame(6));

  host::Frame screen{320, 200, std::vector<std::uint32_t>(320 * 200, 0x00AA00)};
  std::string error;
  ASSERT_TRUE(WriteThumbnail(save, 3, screen, &error)) << error;
  EXPECT_FALSE(fs::exists(save / "skar3.png.tmp"));
  // A picture of another size is not one this program kept.
  ASSERT_TRUE(host::WritePng(save / "skar7.png", screen, &error)) << error;

  const std::vector<SlotInfo> slots = ReadSlots(save);
  ASSERT_EQ(slots.size(), 10u);
  for (const SlotInfo& info : slots) {
    EXPECT_EQ(info.used, info.slot == 3 || info.slot == 7) << info.slot;
  }
  EXPECT_EQ(slots[3].episode, 2);
  EXPECT_EQ(slots[3].saved_at, SavedAtText(1'700'000'000));
  EXPECT_EQ(slots[3].saved_at.size(), 16u);
  ASSERT_EQ(slots[3].thumbnail.width, kThumbnailWidth);
  EXPECT_EQ(slots[3].thumbnail.rgb[0], 0x00AA00u);
  EXPECT_EQ(slots[7].episode, 6);
  EXPECT_TRUE(slots[7].thumbnail.rgb.empty());
  // The saved game itself is left as the game wrote it.
  EXPECT_EQ(fs::file_size(save / "skar3"), kSavedGameBytes);
}

TEST(SlotFilesTest, AThumbnailThatCannotBeWrittenSaysWhy) {
  testing::TempFolders folders("pp-slots");
  // A file where the folder should be: no permission trick, which root would ignore.
  WriteFile(folders.save() / "not-a-folder", {1});
  std::string error;
  host::Frame screen{320, 200, std::vector<std::uint32_t>(320 * 200)};
  EXPECT_FALSE(WriteThumbnail(folders.save() / "not-a-folder", 1, screen, &error));
  EXPECT_FALSE(error.empty());
}

// A link or a FIFO planted where the picture goes: nothing is written through the link and
// nothing waits on the FIFO; the slot's game still reads (a FIFO in its place is no game).
TEST(SlotFilesTest, APlantedLinkOrFifoIsNeitherFollowedNorWaitedOn) {
  testing::TempFolders folders("pp-slots");
  const fs::path save = folders.save();
  const fs::path outside = folders.data() / "outside";
  WriteFile(save / "skar1", SavedGame(0));
  fs::create_symlink(outside, save / "skar1.png");
  ASSERT_EQ(::mkfifo((save / "skar2").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((save / "skar3.png.tmp").c_str(), 0600), 0);
  WriteFile(save / "skar3", SavedGame(4));
  const host::Frame screen{320, 200, std::vector<std::uint32_t>(320 * 200, 0x123456)};
  std::string error;
  EXPECT_FALSE(WriteThumbnail(save, 1, screen, &error));
  EXPECT_NE(error.find("left alone"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(outside));
  ASSERT_TRUE(WriteThumbnail(save, 3, screen, &error)) << error;
  const std::vector<SlotInfo> slots = ReadSlots(save);
  EXPECT_TRUE(slots[1].used);
  EXPECT_TRUE(slots[1].thumbnail.rgb.empty());
  EXPECT_FALSE(slots[2].used);
  EXPECT_EQ(slots[3].thumbnail.width, kThumbnailWidth);
}

}  // namespace
}  // namespace pp::slots
