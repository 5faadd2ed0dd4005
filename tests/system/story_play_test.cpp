// A two-episode story played in the headless runner from the title into the second episode:
// meeting persons, talking, stepping through choices, a state whose condition fails until an
// object has been looked at, and an episode ended by a person other than the current one.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "host/palette.h"
#include "host/png_writer.h"
#include "kit/story_folder.h"
#include "kit/text_file.h"
#include "kit/tune_file.h"
#include "support/panelplay_run.h"

namespace pp {
namespace {

struct Cell {
  int row, column;
};

// The fixture's zones, each exactly one cell.
constexpr Cell kPreviousChoice{20, 2}, kNextChoice{20, 4}, kConfirm{20, 6};
constexpr Cell kTalk{22, 6}, kMeet{5, 5}, kLamp{5, 20};

kit::ZoneRecord ZoneAt(Cell c, std::uint8_t item = 0) {
  kit::ZoneRecord z;
  z.zoneLeft = static_cast<std::int16_t>(8 * c.column);
  z.zoneRight = static_cast<std::int16_t>(8 * c.column + 7);
  z.zoneTop = static_cast<std::int16_t>(8 * c.row);
  z.zoneBottom = static_cast<std::int16_t>(8 * c.row + 7);
  z.zoneItems[0] = item;
  return z;
}

// Episode text t stands alone in a cell of its own: row 18 + (t - 1) % 6, column 11 or 21.
Cell TextCell(int t) {
  return {18 + (t - 1) % 6, 11 + 10 * ((t - 1) / 6)};
}

kit::StoryFolder TwoEpisodeStory() {
  kit::StoryFolder story = kit::MinimalStory(2);
  kit::EpisodeFiles& e = story.episodes[0];
  e.texts.clear();
  for (int t = 1; t <= 7; ++t) {
    const auto at = kit::PositionMarkup(TextCell(t).row, TextCell(t).column);
    kit::Text text(at.begin(), at.end());
    const std::string words = "T" + std::to_string(t);
    text.insert(text.end(), words.begin(), words.end());
    e.texts.push_back(text);
  }
  e.pictures[1] = kit::SolidPicture(4, 16, 9);   // person 1's portrait
  e.pictures[2] = kit::SolidPicture(4, 16, 10);  // person 2's portrait
  e.pictures[3] = kit::SolidPicture(2, 16, 13);  // the lamp, an object
  e.pictures[4] = kit::SolidPicture(4, 24, 12);  // a story picture

  kit::World& w = e.world;
  w.zones[0] = ZoneAt(kPreviousChoice);
  w.zones[1] = ZoneAt(kNextChoice);
  w.zones[2] = ZoneAt({22, 2});
  w.zones[3] = ZoneAt({22, 4});
  w.zones[4] = ZoneAt(kTalk);
  w.zones[5] = ZoneAt(kConfirm);
  w.zones[6] = ZoneAt(kMeet);
  w.zones[6].zoneItems = {1, 2, 0, 0, 0};
  w.zones[7] = ZoneAt(kLamp, 3);
  w.persons[0] = {0, 0, 0, 0};  // person 1: states 0, 1, 2
  w.persons[1] = {5, 0, 0, 0};  // person 2

  // State 0: text 1 and picture 4; switches the lamp on; two choices, the second impossible.
  kit::StateRecord& s0 = w.states[0];
  s0.metText = 1;
  s0.metPicture = 4;
  s0.metX = 160;
  s0.metY = 40;
  s0.effects = {10, 0, 0, 0, 0};
  s0.choiceTexts = {2, 3, 0};
  s0.choiceUpdatesMet[0][0] = {1, 2};
  s0.choiceConditions[1] = {30, 0, 0, 0, 0};
  s0.choiceUpdatesFailed[1][0] = {1, 0};
  // State 1: text 4, no choices; moves person 1 on to state 2.
  kit::StateRecord& s1 = w.states[1];
  s1.metText = 4;
  s1.choiceUpdatesMet[0][0] = {1, 3};
  // State 2: needs the lamp looked at (flag 15); then "leave" ends the episode through person 2.
  kit::StateRecord& s2 = w.states[2];
  s2.conditions = {15, 0, 0, 0, 0};
  s2.failText = 7;
  s2.metText = 6;
  s2.choiceTexts = {5, 0, 0};
  s2.choiceUpdatesMet[0][0] = {2, 99};
  s2.choiceUpdatesMet[0][1] = {1, 0};
  return story;
}

// Keys that move the pointer from one cell to another.
std::string Move(Cell& at, Cell to) {
  std::string keys;
  if (to.row != at.row) {
    keys += std::string(to.row > at.row ? "Down" : "Up") + "*" +
            std::to_string(std::abs(to.row - at.row)) + " ";
  }
  if (to.column != at.column) {
    keys += std::string(to.column > at.column ? "Right" : "Left") + "*" +
            std::to_string(std::abs(to.column - at.column)) + " ";
  }
  at = to;
  return keys;
}

class StoryPlayTest : public ::testing::Test {
 protected:
  StoryPlayTest()
      : root_(std::filesystem::temp_directory_path() / ("pp-play-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(root_);
    for (const char* dir : {"data", "save", "snaps"}) {
      std::filesystem::create_directories(root_ / dir);
    }
  }
  ~StoryPlayTest() override { std::filesystem::remove_all(root_); }

  testing::PanelplayResult Play(const kit::StoryFolder& story, const std::string& script,
                                const std::string& more = "") {
    EXPECT_TRUE(kit::WriteStoryFolder(story, root_ / "data").ok());
    std::ofstream(root_ / "input.txt") << script;
    return testing::RunPanelplay("--headless --data '" + (root_ / "data").string() +
                                 "' --save-dir '" + (root_ / "save").string() + "' --snapshots '" +
                                 (root_ / "snaps").string() + "' --input '" +
                                 (root_ / "input.txt").string() + "' " + more);
  }

  host::Frame Snap(const std::string& name) {
    const auto frame = host::ReadPng(root_ / "snaps" / (name + ".png"));
    EXPECT_TRUE(frame.has_value()) << name;
    return frame.value_or(host::Frame{640, 200, std::vector<std::uint32_t>(640 * 200)});
  }
  static std::uint32_t At(const host::Frame& f, int x, int y) {
    return f.rgb[static_cast<std::size_t>(y) * f.width + 2 * x];
  }
  static bool Lit(const host::Frame& f, Cell c) {
    for (int y = 8 * c.row; y < 8 * c.row + 8; ++y) {
      for (int x = 8 * c.column; x < 8 * c.column + 8; ++x) {
        if (At(f, x, y) == host::kRgbiPalette[15]) return true;
      }
    }
    return false;
  }

  std::filesystem::path root_;
};

TEST_F(StoryPlayTest, MeetTalkChooseLookAndMoveOnToTheNextEpisode) {
  Cell at{1, 1};
  std::string script = "Space a snap:start ";
  script += Move(at, kMeet) + "Enter snap:met ";
  script += Move(at, kTalk) + "Enter snap:talk ";
  script += Move(at, kNextChoice) + "Enter snap:next ";
  script += Move(at, kPreviousChoice) + "Enter snap:previous ";
  script += Move(at, kConfirm) + "Enter snap:state1 ";
  script += Move(at, kTalk) + "Enter snap:failed ";
  script += Move(at, kLamp) + "Enter snap:lamp ";
  script += Move(at, kTalk) + "Enter snap:state2 ";
  script += Move(at, kConfirm) + "Enter snap:episode1 ";
  script += "Esc n snap:stayed Esc Y\n";
  const auto run = Play(TwoEpisodeStory(), script);
  ASSERT_EQ(run.status, 0) << run.output;

  const auto colour = [](int n) { return host::kRgbiPalette[n]; };
  // Before the meet the presentation's corner picture (colour 3) fills the text window's left.
  EXPECT_EQ(At(Snap("start"), 8, 150), colour(3));
  // Meeting: person 1's portrait at the left of the text window.
  EXPECT_EQ(At(Snap("met"), 8, 150), colour(9));
  // Talking: state 0's text and picture, then its first choice.
  const host::Frame talk = Snap("talk");
  EXPECT_EQ(At(talk, 170, 50), colour(12));
  EXPECT_TRUE(Lit(talk, TextCell(1)));
  EXPECT_TRUE(Lit(talk, TextCell(2)));
  EXPECT_FALSE(Lit(talk, TextCell(3)));
  // Stepping through the choices redraws the state's text with one choice at a time.
  const host::Frame next = Snap("next");
  EXPECT_TRUE(Lit(next, TextCell(1)));
  EXPECT_FALSE(Lit(next, TextCell(2)));
  EXPECT_TRUE(Lit(next, TextCell(3)));
  const host::Frame previous = Snap("previous");
  EXPECT_TRUE(Lit(previous, TextCell(2)));
  EXPECT_FALSE(Lit(previous, TextCell(3)));
  // Confirming choice 0 moves person 1 on, and the conversation goes straight on to state 1.
  const host::Frame state1 = Snap("state1");
  EXPECT_TRUE(Lit(state1, TextCell(4)));
  EXPECT_FALSE(Lit(state1, TextCell(1)));
  // State 2's condition fails until the lamp has been looked at.
  const host::Frame failed = Snap("failed");
  EXPECT_TRUE(Lit(failed, TextCell(7)));
  EXPECT_FALSE(Lit(failed, TextCell(6)));
  EXPECT_EQ(At(Snap("lamp"), 8, 150), colour(13));
  const host::Frame state2 = Snap("state2");
  EXPECT_TRUE(Lit(state2, TextCell(6)));
  EXPECT_TRUE(Lit(state2, TextCell(5)));
  // Leaving sets person 2's step to 99: the next episode's presentation and opening text.
  const host::Frame episode1 = Snap("episode1");
  EXPECT_EQ(At(episode1, 150, 100), colour(2));
  EXPECT_TRUE(Lit(episode1, {19, 11}));
  EXPECT_EQ(At(episode1, 8, 150), colour(3));
  // Esc then anything but Y puts the screen back as it was.
  const host::Frame stayed = Snap("stayed");
  EXPECT_EQ(stayed.rgb, episode1.rgb);
}

TEST_F(StoryPlayTest, SaveAgainReplayAndLoadGiveBackTheSameScreens) {
  Cell at{1, 1};
  std::string moves = Move(at, kMeet) + "Enter ";
  moves += Move(at, kTalk) + "Enter ";
  moves += Move(at, kConfirm) + "Enter ";
  std::string script = "Space a " + moves + "snap:played ";
  script += "s 3 Space snap:saved ";
  script += "a snap:again ";
  script += "r snap:nothing_to_replay ";
  script += "c 3 Space snap:loaded ";
  script += "Esc Y\n";
  const auto run = Play(TwoEpisodeStory(), script);
  ASSERT_EQ(run.status, 0) << run.output;

  EXPECT_EQ(std::filesystem::file_size(root_ / "save" / "skar3"), 348u);
  const host::Frame played = Snap("played");
  EXPECT_TRUE(Lit(played, TextCell(4)));
  // After the save the text window shows the story's text again.
  EXPECT_EQ(Snap("saved").rgb, played.rgb);
  // Again goes back to the episode's start: no picture, no text. Nobody is current there, so
  // nothing redraws the corner left of the text window: the last portrait stays.
  const host::Frame again = Snap("again");
  EXPECT_EQ(At(again, 170, 50), host::kRgbiPalette[2]);
  EXPECT_FALSE(Lit(again, TextCell(4)));
  EXPECT_EQ(At(again, 8, 150), host::kRgbiPalette[9]);
  // Again dropped the recorded moves, so R does nothing.
  EXPECT_EQ(Snap("nothing_to_replay").rgb, again.rgb);
  // Loading slot 3 gives back the saved position: its portrait, picture and text.
  const host::Frame loaded = Snap("loaded");
  EXPECT_EQ(At(loaded, 8, 150), host::kRgbiPalette[9]);
  EXPECT_EQ(At(loaded, 170, 50), host::kRgbiPalette[12]);
  EXPECT_TRUE(Lit(loaded, TextCell(4)));
}

// Right during the replay's blinks speeds it up; the wait lets it finish before the snapshot.
TEST_F(StoryPlayTest, AReplayOfTheMovesEndsOnTheScreenTheMovesReached) {
  Cell at{1, 1};
  std::string moves = Move(at, kMeet) + "Enter ";
  moves += Move(at, kTalk) + "Enter ";
  moves += Move(at, kNextChoice) + "Enter ";
  moves += Move(at, kPreviousChoice) + "Enter ";
  moves += Move(at, kConfirm) + "Enter ";
  const auto run =
      Play(TwoEpisodeStory(),
           "Space a " + moves + "snap:by_hand r Right*20 wait:5000 snap:replayed Esc Y\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const host::Frame by_hand = Snap("by_hand");
  EXPECT_TRUE(Lit(by_hand, TextCell(4)));
  EXPECT_EQ(Snap("replayed").rgb, by_hand.rgb);
}

// Reads the samples of a 16-bit mono WAV file.
std::vector<std::int16_t> WavSamples(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples;
  for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
    samples.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                (static_cast<std::uint8_t>(bytes[i + 1]) << 8)));
  }
  return samples;
}

// Upward zero crossings per second over [from, to) seconds: the tone's pitch, 0 for silence.
double Pitch(const std::vector<std::int16_t>& samples, double from, double to) {
  const auto begin = static_cast<std::size_t>(from * 48000),
             end = static_cast<std::size_t>(to * 48000);
  int crossings = 0;
  for (std::size_t i = begin + 1; i < end && i < samples.size(); ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) ++crossings;
  }
  return crossings / (to - from);
}

TEST_F(StoryPlayTest, TheEpisodesTuneStopsWithF1AndStartsAgainWithF2) {
  kit::StoryFolder story = TwoEpisodeStory();
  story.episodes[0].tune = {0x81, 0xC1, kTuneRestart};  // entry 48: 1193182 / 493 Hz
  const auto run = Play(story, "Space a wait:1000 F1 wait:1000 F2 wait:1000 Esc Y\n",
                        "--record-audio '" + (root_ / "tune.wav").string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<std::int16_t> samples = WavSamples(root_ / "tune.wav");
  // Find where the tune starts: the first loud sample.
  std::size_t start = 0;
  while (start < samples.size() && std::abs(samples[start]) < 1000) ++start;
  ASSERT_LT(start, samples.size());
  const double t0 = static_cast<double>(start) / 48000;
  const double tone = 1193182.0 / 493;
  EXPECT_NEAR(Pitch(samples, t0 + 0.1, t0 + 0.9), tone, tone * 0.01);
  EXPECT_EQ(Pitch(samples, t0 + 1.1, t0 + 1.9), 0);
  EXPECT_NEAR(Pitch(samples, t0 + 2.1, t0 + 2.9), tone, tone * 0.01);
}

}  // namespace
}  // namespace pp
