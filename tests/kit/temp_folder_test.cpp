// The kit's private temporary folder: under $TMPDIR, mode 0700, named by mkdtemp; a link planted
// at a name it writes or reads is refused, never followed; the folder goes with all it holds.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "kit/temp_folder.h"
#include "kit_tool_fixture.h"

namespace pp::kit {
namespace {

using testing::ReadText;
using testing::ScratchFolder;
using testing::WriteText;
namespace fs = std::filesystem;

TEST(TempFolder, PrivateUnderTmpdirRefusesPlantedLinksAndGoesWhole) {
  ScratchFolder scratch;
  const fs::path victim = scratch.root() / "victim.txt";
  WriteText(victim, "theirs");
  const char* saved = std::getenv("TMPDIR");
  const std::string old_tmpdir = saved != nullptr ? saved : "";
  ::setenv("TMPDIR", scratch.root().c_str(), 1);
  fs::path made;
  {
    auto folder = TempFolder::Make("panelplay-test");
    if (saved != nullptr) {
      ::setenv("TMPDIR", old_tmpdir.c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
    ASSERT_TRUE(folder) << folder.error();
    made = (*folder)->path();
    EXPECT_EQ(made.parent_path(), scratch.root());
    EXPECT_EQ(made.filename().string().rfind("panelplay-test-", 0), 0u) << made;
    struct stat st {};
    ASSERT_EQ(::lstat(made.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    // A second one has a name of its own.
    auto other = TempFolder::Make("panelplay-test");
    ASSERT_TRUE(other);
    EXPECT_NE((*other)->path(), made);

    // Links planted at the names it writes and reads.
    fs::create_symlink(victim, made / "planted.txt");
    EXPECT_FALSE((*folder)->Write("planted.txt", "mine"));
    std::string error;
    EXPECT_LT((*folder)->Create("planted.txt", &error), 0);
    EXPECT_NE(error.find("File exists"), std::string::npos) << error;
    EXPECT_FALSE((*folder)->Read("planted.txt"));
    EXPECT_EQ(ReadText(victim), "theirs");

    ASSERT_TRUE((*folder)->Write("own.txt", "mine"));
    EXPECT_FALSE((*folder)->Write("own.txt", "again"));
    auto back = (*folder)->Read("own.txt");
    ASSERT_TRUE(back);
    EXPECT_EQ(std::string(back->begin(), back->end()), "mine");
    ASSERT_TRUE((*folder)->MakeFolder("sub"));
    ASSERT_TRUE((*folder)->Write("sub/file", "x"));
    fs::create_directory_symlink(scratch.root(), made / "sub" / "up");
  }
  EXPECT_FALSE(fs::exists(fs::symlink_status(made)));
  EXPECT_EQ(ReadText(victim), "theirs");
  // Only the scratch folder's own file is left: both folders removed, nothing followed.
  int entries = 0;
  for (const auto& e : fs::directory_iterator(scratch.root())) entries += e.exists() ? 1 : 0;
  EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace pp::kit
