// panelplay-kit new: the story to start from builds, passes its own test, and plays to its end
// on every adapter; a folder that holds something is refused and left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "kit_tool_fixture.h"
#include "support/panelplay_run.h"

namespace pp::kit {
namespace {

using testing::KitRun;
using testing::ReadText;
using testing::RunKit;
using testing::ScratchFolder;
using testing::WriteText;
namespace fs = std::filesystem;

TEST(NewStory, BuildsPassesItsTestAndPlaysToTheEndOnEveryAdapter) {
  ScratchFolder scratch;
  const fs::path src = scratch.root() / "mine";
  const KitRun made = RunKit("new '" + src.string() + "'");
  ASSERT_EQ(made.status, 0) << made.output;
  // A clean story: it says that it ends after episode 1, so even --strict finds nothing.
  const KitRun built =
      RunKit("build --strict '" + src.string() + "' '" + (scratch.root() / "data").string() + "'");
  ASSERT_EQ(built.status, 0) << built.output;
  EXPECT_EQ(built.output.find("error"), std::string::npos) << built.output;
  EXPECT_EQ(built.output.find("warning"), std::string::npos) << built.output;

  const KitRun tested = RunKit("test '" + src.string() + "'");
  EXPECT_EQ(tested.status, 0) << tested.output;
  EXPECT_NE(tested.output.find("tests/play-through.txt: passed"), std::string::npos);

  for (const char adapter : {'E', 'C', 'A', 'T', 'H'}) {
    SCOPED_TRACE(adapter);
    const auto run = pp::testing::RunPanelplay(
        "--headless --adapter " + std::string(1, adapter) + " --data '" + src.string() +
        "' --save-dir '" + (scratch.root() / "save").string() + "' --input '" +
        (src / "tests/play-through.txt").string() + "' --transcript -");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("old chest is in the sand."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[the end]"), std::string::npos) << run.output;
  }
}

// --start at a state of the second episode, with and without the kept flag the first one sets:
// Tom met and current, and the choice that needs the key goes its way only with the flag.
TEST(NewStory, StartsAtAStateWithTheKeptFlagOrWithout) {
  ScratchFolder scratch;
  const fs::path src = scratch.root() / "mine";
  ASSERT_EQ(RunKit("new '" + src.string() + "'").status, 0);
  const struct {
    const char* flags;
    const char* after;
  } cases[] = {
      {"--flag has-key", "expect:shows:chest choose:1 wait:500 Esc"},
      {"", "expect:noflag:has-key choose:1 expect:shows:time expect:state:tom-island"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    WriteText(scratch.root() / "script.txt",
              std::string("expect:episode:1 expect:state:tom-island zone:talk ") + c.after + "\n");
    const auto run =
        pp::testing::RunPanelplay("--headless --data '" + src.string() + "' --start 1:tom-island " +
                                  c.flags + " --save-dir '" + (scratch.root() / "save").string() +
                                  "' --input '" + (scratch.root() / "script.txt").string() + "'");
    // The story's end, or its wait at the dialogue's end, with every expectation held.
    EXPECT_EQ(run.status, *c.flags != 0 ? 0 : 3) << run.output;
  }
}

TEST(NewStory, AFolderThatHoldsSomethingIsRefusedAndKept) {
  ScratchFolder scratch;
  const fs::path full = scratch.root() / "full";
  fs::create_directories(full);
  WriteText(full / "notes.txt", "mine");
  const fs::path file = scratch.root() / "file";
  WriteText(file, "mine too");
  for (const fs::path& dir : {full, file}) {
    SCOPED_TRACE(dir);
    const KitRun refused = RunKit("new '" + dir.string() + "'");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("is there and not an empty folder"), std::string::npos)
        << refused.output;
  }
  EXPECT_EQ(ReadText(full / "notes.txt"), "mine");
  EXPECT_EQ(std::distance(fs::directory_iterator(full), fs::directory_iterator()), 1);
  EXPECT_EQ(ReadText(file), "mine too");
  // An empty folder takes the story.
  fs::create_directories(scratch.root() / "empty");
  EXPECT_EQ(RunKit("new '" + (scratch.root() / "empty").string() + "'").status, 0);
  EXPECT_TRUE(fs::exists(scratch.root() / "empty/episode1/episode.toml"));
}

}  // namespace
}  // namespace pp::kit
