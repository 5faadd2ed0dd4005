// Move recording and replay: the log's limits, the replay's pace keys, and a replay of a played
// stretch of the story through the main loop.
#include <gtest/gtest.h>

#include <vector>

#include "interaction/replay.h"
#include "support/keys_fixture.h"

namespace pp::testing::keys {
namespace {

std::uint16_t LogWord(const Program& p, int index) {
  return static_cast<std::uint16_t>(p.replay.ReplayLog[2 * index] |
                                    p.replay.ReplayLog[2 * index + 1] << 8);
}

TEST_F(KeysTest, TheLogHolds999ChoicesAndTheMainLoopTakesBackOnlyWhatWasRecorded) {
  Start();
  std::fill(p_.replay.ReplayLog.begin(), p_.replay.ReplayLog.end(), 0xAB);
  for (int choice = 0; choice < 999; ++choice) {
    p_.input.PointerCursor = {static_cast<std::uint16_t>(1 + choice % 23),
                              static_cast<std::uint16_t>(0x100 + choice)};
    RecordingAndReplayStep(p_);
    ASSERT_EQ(p_.replay.ChoiceRecorded, 1) << choice;
  }
  EXPECT_EQ(p_.replay.ReplayWriteIndex, 1998);
  EXPECT_EQ(LogWord(p_, 0), 1);
  EXPECT_EQ(LogWord(p_, 1), 0x100);
  EXPECT_EQ(LogWord(p_, 1996), 1 + 998 % 23);
  EXPECT_EQ(LogWord(p_, 1997), 0x100 + 998);
  RecordingAndReplayStep(p_);
  EXPECT_EQ(p_.replay.ChoiceRecorded, 0);
  EXPECT_EQ(LogWord(p_, 1998), 0xABAB);
  EXPECT_EQ(LogWord(p_, 1999), 0xABAB);
  // The main loop's take-back of confirms on no zone: the full log stays full, a recorded cell
  // goes again.
  for (const std::uint16_t index : {1998, 40}) {
    p_.replay.ReplayWriteIndex = index;
    p_.frame.EpisodeChangedFlag = 1;
    Type({kEnter});
    RunMainLoop();
    EXPECT_EQ(p_.replay.ReplayWriteIndex, index);
  }
}

TEST_F(KeysTest, ReplayWithNothingRecordedDoesNothing) {
  Start();
  log_.clear();
  Type({Char('r'), kEnter});
  KeyCommands(p_, 1);
  EXPECT_EQ(p_.replay.ReplayRunning, 0);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(p_.replay.ReplayWriteIndex, 2);
}

TEST_F(KeysTest, AgainEmptiesTheLogSoAReplayBehindItDoesNothing) {
  Start();
  p_.input.PointerCursor = {7, 9};
  RecordingAndReplayStep(p_);
  p_.input.PointerCursor = {1, 1};
  // A replay would end the call at once and leave the Enter unread.
  Type({Char('a'), Char('r'), kEnter});
  KeyCommands(p_, 1);
  EXPECT_TRUE(script_.keys.empty());
  EXPECT_EQ(p_.replay.ReplayRunning, 0);
  EXPECT_EQ(p_.replay.ReplayWriteIndex, 2);
  EXPECT_EQ(LogWord(p_, 0), 1) << "the Enter's cell is the only one recorded";
}

TEST_F(KeysTest, LeftAndRightBehindAZeroSetThePaceWithinItsBounds) {
  Start();
  p_.replay.ReplayDelayCount = 2000;
  for (int i = 0; i < 20; ++i) Type({kRight});
  ReplayDelay(p_);
  EXPECT_TRUE(script_.keys.empty());
  EXPECT_EQ(p_.replay.ReplayDelayCount, 10) << "the last press, from 100, stops at 10";
  Type({kLeft});
  ReplayDelay(p_);
  EXPECT_EQ(p_.replay.ReplayDelayCount, 110);

  // Esc ends each of these waits; without it a wait of 20000 polls would use up the script.
  struct Case {
    std::int16_t from;
    std::vector<Key> keys;
    std::int16_t to;
  };
  const std::vector<Case> cases = {
      {19950, {kLeft}, 20000},
      {20000, {kLeft, kLeft}, 20000},
      {5000, {Char('K'), Char('M')}, 5000},
      {5000, {kLeft, kRight, kRight}, 4900},
  };
  for (const Case& c : cases) {
    p_.replay.ReplayDelayCount = c.from;
    script_.keys.insert(script_.keys.end(), c.keys.begin(), c.keys.end());
    Type({kEsc});
    EXPECT_NO_THROW(ReplayDelay(p_));
    EXPECT_EQ(p_.replay.ReplayDelayCount, c.to) << "from " << c.from;
    EXPECT_TRUE(script_.keys.empty());
  }
}

// A zone of one cell.
kit::ZoneRecord Cell(int row, int column, std::array<std::uint8_t, 5> items = {}) {
  const auto left = static_cast<std::int16_t>(8 * column);
  const auto top = static_cast<std::int16_t>(8 * row);
  return {left,  top, static_cast<std::int16_t>(left + 7), static_cast<std::int16_t>(top + 7),
          items, 0};
}

class ReplayTest : public KeysTest {
 protected:
  // Meet on (2, 2), talk (2, 4), next person (2, 6), object 7 (2, 8) showing picture 5; in the
  // dialogue previous (3, 2), next (3, 4), confirm (3, 6). Person 1's states 0 and 1 show
  // pictures 1 and 2, state 0 opening the object; person 2's state 10 has two choices, the second
  // leading to state 11 with picture 4. Meeting puts both persons at step 1.
  ReplayTest() {
    kit::World& w = story_.episodes[0].world;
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
    w.states[0].effects = {10, 0, 0, 0, 0};
    w.states[0].choiceUpdatesMet[0][0] = {1, 2};
    w.states[1] = State(2, 2, 80, 40);
    w.states[10] = State(3, 3, 120, 16);
    w.states[10].choiceTexts = {4, 5, 0};
    w.states[10].choiceUpdatesMet[1][0] = {2, 2};
    w.states[11] = State(6, 4, 160, 64);
    p_.replay.ReplayDelayCount = 10;
  }

  static kit::StateRecord State(std::uint8_t text, std::uint8_t picture, std::int16_t x,
                                std::int16_t y) {
    kit::StateRecord s;
    s.metText = text;
    s.metPicture = picture;
    s.metX = x;
    s.metY = y;
    return s;
  }
};

TEST_F(ReplayTest, AReplayOfTheRecordedMovesReachesTheSameScreen) {
  WriteStory(story_);
  LoadColours();
  LoadEpisode(p_);
  LoadWorld(p_, 0);
  Type({kDown,  kRight, kEnter,                  // meet persons 1 and 2
        kRight, kRight, kEnter,                  // talk: state 0
        kEnter,                                  // talk: state 1
        kRight, kRight, kRight, kRight, kEnter,  // object 7
        kLeft,  kLeft,  kEnter,                  // next person: 2
        kLeft,  kLeft,  kEnter,                  // talk: state 11
        kDown,  kEnter, kRight, kRight, kEnter,  // next choice, confirm: state 12
        kUp,    kUp,    kEnter});                // no zone: taken back
  RunMainLoop();
  ASSERT_EQ(p_.story.CurrentState, 11);
  ASSERT_EQ(p_.pictures.StoryPicture, 4);
  EXPECT_EQ(p_.replay.ReplayWriteIndex, 16);
  const Position played = Now();
  const std::vector<std::uint8_t> screen = Screen();

  // A stretch of other play first, so that the replay has something to undo.
  ShowPicture(p_, 2, 200, 100);
  p_.world.FlagTable[10] = 0;
  p_.display.Driver.ClearTextWindow(p_);
  // The loop picks up after its episode start, so no new checkpoint empties the log.
  p_.frame.EpisodeChangedFlag = 1;
  Type({Char('r')});
  RunMainLoop();
  EXPECT_EQ(Now(), played);
  EXPECT_EQ(p_.story.CurrentState, 11);
  EXPECT_EQ(p_.replay.ReplayRunning, 0);
  EXPECT_EQ(p_.replay.ReplayReadIndex, 16);
  EXPECT_EQ(p_.replay.ReplayWriteIndex, 16);
  // The pointer is back, on the last replayed cell: the dialogue's confirm.
  EXPECT_EQ(p_.input.PointerVisible, 1);
  EXPECT_EQ(p_.input.PointerCursor.row, 3);
  EXPECT_EQ(p_.input.PointerCursor.column, 6);
  EXPECT_TRUE(Screen() == screen) << "the replay left another screen";
}

TEST_F(ReplayTest, AReplayFromATalkingPersonRedrawsTheLastPictureAndPlaysTheSameState) {
  WriteStory(story_);
  LoadColours();
  LoadEpisode(p_);
  LoadWorld(p_, 0);
  p_.world.PersonTable[1] = 1;
  p_.story.PersonsMet = 1;
  p_.story.CurrentPerson = 1;
  p_.story.CurrentStep = 1;
  p_.story.CurrentState = 0;
  // One talk: state 0 shows picture 6 and moves person 1 on to step 2.
  Type({kDown, kRight, kRight, kRight, kEnter});
  RunMainLoop();
  ASSERT_EQ(p_.pictures.ShownPicture, 6);
  ASSERT_EQ(p_.story.CurrentState, 1);
  const Position played = Now();
  const std::vector<std::uint8_t> screen = Screen();
  p_.frame.EpisodeChangedFlag = 1;
  Type({Char('R')});
  RunMainLoop();
  // The replay talks to person 1 at its checkpoint's step again, and picture 6 is drawn on the
  // wiped window though it was the picture shown last.
  EXPECT_EQ(Now(), played);
  EXPECT_EQ(p_.story.CurrentState, 1);
  EXPECT_TRUE(Screen() == screen) << "the replay left another screen";
}

TEST_F(ReplayTest, AReplayFromAnEpisodeStartPlaysTheStateThePlayStartedFrom) {
  WriteStory(story_);
  LoadColours();
  LoadEpisode(p_);
  LoadWorld(p_, 0);
  // As after an episode change: person 2 is current with the last episode's step and state,
  // which its record here does not give (it would give state 11).
  p_.story.PersonsMet = 1;
  p_.story.CurrentPerson = 2;
  p_.story.CurrentStep = 1;
  p_.story.CurrentState = 0;
  // The loop's episode start writes the checkpoint; the talk plays state 0 (picture 6).
  Type({kDown, kRight, kRight, kRight, kEnter});
  RunMainLoop();
  ASSERT_EQ(p_.pictures.StoryPicture, 6);
  const Position played = Now();
  const std::vector<std::uint8_t> screen = Screen();
  p_.frame.EpisodeChangedFlag = 1;
  Type({Char('r')});
  RunMainLoop();
  EXPECT_EQ(Now(), played);
  EXPECT_EQ(p_.story.CurrentState, 11);
  EXPECT_TRUE(Screen() == screen) << "the replay left another screen";

  // After Again the moves start from the state rebuilt from person 2's record: the talk there
  // plays state 11 (picture 4), and so does its replay.
  p_.frame.EpisodeChangedFlag = 1;
  Type({Char('a'), kEnter});
  RunMainLoop();
  ASSERT_EQ(p_.pictures.StoryPicture, 4);
  const Position again = Now();
  p_.frame.EpisodeChangedFlag = 1;
  Type({Char('r')});
  RunMainLoop();
  EXPECT_EQ(Now(), again);
}

// Where DrawPointer drew during the test that runs now.
std::vector<CellPosition>* pointer_draws = nullptr;

// DrawPointer draws as the EGA's does and notes where, in draws.
void RecordPointerDraws(Program& p, std::vector<CellPosition>& draws) {
  pointer_draws = &draws;
  p.display.Driver.DrawPointer = [](Program& program) {
    pointer_draws->push_back(program.input.PointerCursor);
    DriverTemplate('E').DrawPointer(program);
  };
}

TEST_F(ReplayTest, EachReplayedChoiceBlinksThreeTimesAtTheTopLeft) {
  std::vector<CellPosition> draws;
  RecordPointerDraws(p_, draws);
  Start();
  p_.input.PointerCursor = {7, 9};
  RecordingAndReplayStep(p_);
  p_.replay.ReplayRunning = 1;
  p_.replay.ReplayReadIndex = 0;
  draws.clear();
  // With no key to give, a call that waited for one would end the run.
  EXPECT_NO_THROW(KeyCommands(p_, 1));
  ASSERT_EQ(draws.size(), 5u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(draws[i].row, 1);
    EXPECT_EQ(draws[i].column, 1);
  }
  EXPECT_EQ(draws[4].row, 7);
  EXPECT_EQ(draws[4].column, 9);
  EXPECT_EQ(p_.replay.ReplayRunning, 0);
  EXPECT_EQ(p_.replay.ChoiceRecorded, 0) << "the replayed choice is already in the log";
  pointer_draws = nullptr;
}

// On rebuilt data the moves go by at once, without blinks, up to one whose cell hits no live zone
// now: the replay ends there, that move and those after it dropped from the log.
TEST_F(ReplayTest, OnNewDataTheReplayStopsAtTheFirstMoveThatHitsNoZone) {
  std::vector<CellPosition> draws;
  RecordPointerDraws(p_, draws);
  Start();
  // The meet zone, a cell of no zone, then the talk zone.
  for (const CellPosition cell : {CellPosition{2, 2}, CellPosition{9, 9}, CellPosition{2, 4}}) {
    p_.input.PointerCursor = cell;
    RecordingAndReplayStep(p_);
  }
  p_.replay.ReplayRunning = 1;
  p_.replay.ReplayOnNewData = 1;
  p_.replay.ReplayReadIndex = 0;
  draws.clear();
  const auto before = Now();
  // With no key to give, a call that waited for one would end the run.
  EXPECT_NO_THROW(KeyCommands(p_, 1));
  EXPECT_EQ(p_.input.PointerCursor.row, 2);
  EXPECT_EQ(p_.input.PointerCursor.column, 2);
  EXPECT_TRUE(draws.empty()) << "no blink";
  EXPECT_EQ(Now(), before) << "no wait";
  EXPECT_EQ(p_.replay.ReplayRunning, 1);
  EXPECT_NO_THROW(KeyCommands(p_, 1));
  EXPECT_EQ(p_.replay.ReplayRunning, 0);
  EXPECT_EQ(p_.replay.ReplayOnNewData, 0);
  EXPECT_EQ(p_.replay.ReplayWriteIndex, 2) << "the meet kept, the rest dropped";
  EXPECT_EQ(ZoneHitTest(p_), 0) << "the dropped move's cell commands nothing";
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws.back().row, 9) << "the pointer shown where the replay stopped";
  pointer_draws = nullptr;
}

}  // namespace
}  // namespace pp::testing::keys
