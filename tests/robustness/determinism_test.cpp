// The whole program run headless: one input script gives the same snapshots and sound byte for
// byte every time, and a replay of the recorded moves ends on the screen the moves ended on.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "kit/story_folder.h"
#include "support/panelplay_run.h"

namespace pp {
namespace {

namespace fs = std::filesystem;

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class DeterminismTest : public ::testing::Test {
 protected:
  DeterminismTest()
      : root_(fs::temp_directory_path() /
              ("pp-determinism-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  ~DeterminismTest() override { fs::remove_all(root_); }

  // One headless run in a folder of its own: snapshots in NAME/snaps, sound in NAME/sound.wav.
  testing::PanelplayResult Run(const std::string& name, const std::string& script,
                               const std::string& data_option = "") {
    const fs::path dir = root_ / name;
    fs::create_directories(dir / "save");
    fs::create_directories(dir / "snaps");
    std::ofstream(dir / "input.txt") << script;
    return testing::RunPanelplay(
        "--headless " + data_option + " --save-dir '" + (dir / "save").string() +
        "' --snapshots '" + (dir / "snaps").string() + "' --record-audio '" +
        (dir / "sound.wav").string() + "' --input '" + (dir / "input.txt").string() + "'");
  }
  fs::path Snap(const std::string& run, const std::string& name) const {
    return root_ / run / "snaps" / (name + ".png");
  }

  fs::path root_;
};

// A long, varied play of the built-in story: moves, confirms, the music keys, a save and a
// load, with a snapshot every 40 keys.
std::string VariedScript() {
  const std::vector<std::string> keys = {"Up",    "Down",  "Left", "Right", "Right", "Down",
                                         "Enter", "Home",  "PgDn", "Enter", "F1",    "F2",
                                         "s 3 x", "c 3 x", "a",    "Space", "End",   "PgUp"};
  std::string script = "Space x ";
  std::uint32_t state = 12345;
  for (int i = 0; i < 600; ++i) {
    state = state * 1103515245u + 12345u;
    script += keys[(state >> 16) % keys.size()] + " ";
    if (i % 40 == 39) script += "snap:s" + std::to_string(i / 40) + "\n";
  }
  return script + "Esc Y\n";
}

TEST_F(DeterminismTest, TheSameScriptGivesTheSameSnapshotsAndSoundTwice) {
  const std::string script = VariedScript();
  const testing::PanelplayResult first = Run("first", script);
  const testing::PanelplayResult second = Run("second", script);
  ASSERT_EQ(first.status, 0) << first.output;
  ASSERT_EQ(second.status, 0) << second.output;

  std::set<std::string> distinct;
  int snapshots = 0;
  for (const auto& entry : fs::directory_iterator(root_ / "first" / "snaps")) {
    const std::string name = entry.path().stem().string();
    const std::string bytes = FileBytes(entry.path());
    ASSERT_FALSE(bytes.empty()) << name;
    EXPECT_EQ(bytes, FileBytes(Snap("second", name))) << name << " differs";
    distinct.insert(bytes);
    ++snapshots;
  }
  EXPECT_EQ(snapshots, 15);
  EXPECT_GT(distinct.size(), 3u) << "the play should change the screen";
  const std::string sound = FileBytes(root_ / "first" / "sound.wav");
  EXPECT_GT(sound.size(), 44u + 1000u) << "the tune should play";
  EXPECT_TRUE(sound == FileBytes(root_ / "second" / "sound.wav")) << "the sound differs";
}

// A zone of one cell.
kit::ZoneRecord Cell(int row, int column, std::array<std::uint8_t, 5> items = {}) {
  const auto left = static_cast<std::int16_t>(8 * column);
  const auto top = static_cast<std::int16_t>(8 * row);
  return {left,  top, static_cast<std::int16_t>(left + 7), static_cast<std::int16_t>(top + 7),
          items, 0};
}

kit::StateRecord State(std::uint8_t text, std::uint8_t picture, std::int16_t x, std::int16_t y) {
  kit::StateRecord s;
  s.metText = text;
  s.metPicture = picture;
  s.metX = x;
  s.metY = y;
  return s;
}

TEST_F(DeterminismTest, AReplayEndsOnTheScreenThePlayedMovesEndedOn) {
  // Meet on (2, 2), talk (2, 4), next person (2, 6), object 7 (2, 8) showing picture 5; in the
  // dialogue previous (3, 2), next (3, 4), confirm (3, 6). Person 2's state 10 has two choices,
  // the second leading to state 11.
  kit::StoryFolder story = kit::MinimalStory(2);
  for (int n = 1; n <= 6; ++n) {
    story.episodes[0].pictures[n] =
        kit::SolidPicture(n, 8 * (1 + n % 3), static_cast<std::uint8_t>(8 + n));
  }
  kit::World& w = story.episodes[0].world;
  w.persons[0] = {0, 0, 1, 0};
  w.persons[1] = {10, 0, 2, 0};
  w.zones[6] = Cell(2, 2, {1, 2, 0, 0, 0});
  w.zones[4] = Cell(2, 4);
  w.zones[3] = Cell(2, 6);
  w.zones[7] = Cell(2, 8, {5, 0, 0, 0, 0});
  w.zones[0] = Cell(3, 2);
  w.zones[1] = Cell(3, 4);
  w.zones[5] = Cell(3, 6);
  w.states[0] = State(1, 6, 40, 8);
  w.states[0].choiceUpdatesMet[0][0] = {1, 2};
  w.states[1] = State(2, 2, 80, 40);
  w.states[10] = State(3, 3, 120, 16);
  w.states[10].choiceTexts = {4, 5, 0};
  w.states[10].choiceUpdatesMet[1][0] = {2, 2};
  w.states[11] = State(6, 4, 160, 64);
  const fs::path data = root_ / "data";
  fs::create_directories(data);
  const kit::Status written = kit::WriteStoryFolder(story, data);
  ASSERT_TRUE(written.ok()) << written.error();

  const std::string moves =
      "Space x "
      "Down Right Enter "               // meet persons 1 and 2
      "Right Right Enter "              // talk: state 0
      "Enter "                          // talk: state 1
      "Right Right Right Right Enter "  // object 7
      "Left Left Enter "                // next person: 2
      "Left Left Enter "                // talk to person 2: two choices
      "Down Enter Right Right Enter "   // the second choice, confirmed
      "Up Up Enter "                    // no zone: taken back
      "Down Down Enter snap:played ";   // the dialogue's confirm cell again, no zone
  // Right behind its 0 speeds the replay's blinks up to their quickest.
  const testing::PanelplayResult run =
      Run("replay", moves + "r Right*20 wait:20000 snap:replayed Esc Y\n",
          "--data '" + data.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string played = FileBytes(Snap("replay", "played"));
  ASSERT_FALSE(played.empty());
  EXPECT_TRUE(played == FileBytes(Snap("replay", "replayed")))
      << "the replay ended on another screen";
}

}  // namespace
}  // namespace pp
