// Saves from the folder named after the story's data folder move into the story's own, once, and
// never over a file there.
#include "launcher/old_saves.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_folders.h"

namespace pp::launcher {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(OldSavesTest, MovesEachSaveOnceAndOverwritesNothing) {
  testing::TempFolders folders("pp-old-saves");
  const fs::path from = folders.data();
  const fs::path to = folders.save();
  for (const char* name : {"skar1", "skar2", "skar2.png", "perstmp.dat", "notes.txt"}) {
    std::ofstream(from / name) << "old " << name;
  }
  std::ofstream(to / "skar2") << "new skar2";
  fs::create_symlink(folders.root / "elsewhere", from / "skar3");
  // A move cut short between its two steps: the file under both names.
  std::ofstream(from / "skar4") << "old skar4";
  ASSERT_EQ(::link((from / "skar4").c_str(), (to / "skar4").c_str()), 0);

  int moved = 0;
  const std::vector<std::string> lines = MoveOldSaves(from, to, &moved);
  EXPECT_EQ(moved, 4);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], (from / "skar2").string() + " left where it is: " + (to / "skar2").string() +
                          " exists already");
  EXPECT_EQ(Read(to / "skar1"), "old skar1");
  EXPECT_EQ(Read(to / "skar2"), "new skar2");
  EXPECT_EQ(Read(from / "skar2"), "old skar2");
  EXPECT_EQ(Read(to / "skar2.png"), "old skar2.png");
  EXPECT_EQ(Read(to / "perstmp.dat"), "old perstmp.dat");
  EXPECT_EQ(Read(to / "skar4"), "old skar4");
  EXPECT_FALSE(fs::exists(from / "skar1"));
  EXPECT_FALSE(fs::exists(from / "skar4"));
  // Not the game's, or not a plain file: left alone.
  EXPECT_TRUE(fs::exists(from / "notes.txt"));
  EXPECT_TRUE(fs::is_symlink(from / "skar3"));
  EXPECT_FALSE(fs::exists(to / "skar3"));

  // Once: the next start finds only what it could not move.
  EXPECT_EQ(MoveOldSaves(from, to, &moved).size(), 1u);
  EXPECT_EQ(moved, 0);
}

TEST(OldSavesTest, TheStartLineSaysWhichFolder) {
  testing::TempFolders folders("pp-old-saves");
  std::ofstream(folders.data() / "skar0") << "old";
  const fs::path own = folders.root / "own";
  std::ostringstream log;
  ASSERT_TRUE(PrepareOwnSaveFolder(own, folders.data(), "The Tide Clock", log));
  EXPECT_EQ(log.str(), "panelplay: the saves of The Tide Clock go into " + own.string() +
                           "\npanelplay: 1 file of earlier saves moved from " +
                           folders.data().string() + "\n");
  EXPECT_TRUE(fs::exists(own / "skar0"));
  // Where the two are one folder nothing moves.
  std::ostringstream same;
  ASSERT_TRUE(PrepareOwnSaveFolder(own, own, "x", same));
  EXPECT_EQ(same.str(), "panelplay: the saves of x go into " + own.string() + "\n");
}

}  // namespace
}  // namespace pp::launcher
