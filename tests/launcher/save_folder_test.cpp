// The save folder before a game: one game at a time, and an interrupted save's leftovers put
// right rather than loaded.
#include "launcher/save_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_folder.h"
#include "platform/real_folder.h"
#include "support/panelplay_run.h"
#include "support/temp_folders.h"

namespace pp::launcher {
namespace {

using platform::MemoryFiles;

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(SaveFolderTest, LeftoversOfAnInterruptedSaveArePutRight) {
  const std::string part = platform::RealFolder::TemporaryName("skar5", 0);
  struct Case {
    const char* what;
    MemoryFiles before;
    MemoryFiles after;
    std::size_t changes;  // lines said
  };
  const std::vector<Case> cases = {
      {"killed between the two renames: the old game comes back",
       {{"skar3.bak", Bytes("old")}, {"skar3.tmp", Bytes("new")}},
       {{"skar3", Bytes("old")}},
       2},
      {"killed before the backup was removed",
       {{"skar3", Bytes("new")}, {"SKAR3.BAK", Bytes("old")}},
       {{"skar3", Bytes("new")}},
       1},
      {"killed before the new file took its place",
       {{"skar3", Bytes("old")}, {"skar3.tmp", Bytes("ne")}},
       {{"skar3", Bytes("old")}},
       1},
      {"the checkpoint file", {{"perstmp.bak", Bytes("p")}}, {{"perstmp.dat", Bytes("p")}}, 1},
      {"a file never closed",
       {{part, Bytes("n")}, {"skar5", Bytes("5")}},
       {{"skar5", Bytes("5")}},
       1},
      {"a slot picture an older front end never finished",
       {{"skar3.png.tmp", Bytes("p")}, {"skar3.png", Bytes("i")}},
       {{"skar3.png", Bytes("i")}},
       1},
      {"other files stay",
       {{"skar3.png", Bytes("i")}, {"notes.bak", Bytes("n")}, {"skar9", Bytes("9")}},
       {{"notes.bak", Bytes("n")}, {"skar3.png", Bytes("i")}, {"skar9", Bytes("9")}},
       0},
  };
  for (const Case& c : cases) {
    platform::MemoryFolder folder(c.before);
    const std::vector<std::string> changes = RecoverSaveLeftovers(folder);
    EXPECT_EQ(folder.files(), c.after) << c.what;
    EXPECT_EQ(changes.size(), c.changes) << c.what;
  }
}

// A second game on a folder another holds is refused before it starts, and says why.
TEST(SaveFolderTest, ASecondGameOnTheSameSaveFolderIsRefused) {
  testing::TempFolders folders("pp-save-lock");
  const std::string save = " --headless --save-dir '" + folders.save().string() + "'";
  {
    SaveFolderLock first;
    ASSERT_TRUE(first.Take(folders.save()));
    SaveFolderLock second;
    EXPECT_FALSE(second.Take(folders.save()));
    const testing::PanelplayResult refused = testing::RunPanelplay(save);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.output.find("another game is using the save folder"), std::string::npos)
        << refused.output;
  }
  // Once the first has ended, the folder is free: the demo waits at its title page.
  EXPECT_EQ(testing::RunPanelplay(save).status, 3);
}

}  // namespace
}  // namespace pp::launcher
