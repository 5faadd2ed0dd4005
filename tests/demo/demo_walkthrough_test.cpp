// The built-in demo story played from its title page to its end through the headless runner, on
// every adapter; and the toolkit's checker on its sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "host/png_writer.h"
#include "support/panelplay_run.h"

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

  // No --data: the story comes from inside the program.
  testing::PanelplayResult Walk(const std::string& adapter) {
    return testing::RunPanelplay("--headless --adapter " + adapter + " --save-dir '" +
                                 (root_ / "save").string() + "' --snapshots '" +
                                 (root_ / "snaps").string() + "' --input '" +
                                 (kDemoTests / "walkthrough.txt").string() + "'");
  }
  host::Frame Snap(const std::string& name) {
    const auto frame = host::ReadPng(root_ / "snaps" / (name + ".png"));
    EXPECT_TRUE(frame.has_value()) << name;
    return frame.value_or(host::Frame{});
  }

  fs::path root_;
};

TEST_F(DemoWalkthroughTest, EgaPlaysToTheEndAndEveryEpisodeOpensAsExpected) {
  const auto run = Walk("E");
  ASSERT_EQ(run.status, 0) << run.output;

  // The opening screen of every episode, the saved game of episode 3 loaded in episode 5, and
  // the last picture. Regenerate with scripts/update-demo-goldens.sh after a deliberate change.
  for (const char* name : {"episode0", "episode1", "episode2", "episode3", "episode4", "episode5",
                           "episode6", "loaded", "end"}) {
    SCOPED_TRACE(name);
    const auto expected = host::ReadPng(kDemoTests / "expected" / (std::string(name) + ".png"));
    ASSERT_TRUE(expected.has_value());
    const host::Frame shown = Snap(name);
    ASSERT_EQ(shown.width, expected->width);
    ASSERT_EQ(shown.height, expected->height);
    EXPECT_TRUE(shown.rgb == expected->rgb);
  }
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
