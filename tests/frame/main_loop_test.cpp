// The main loop's dispatch: which confirms act, which are taken back out of the replay log, when
// the episode changes, and the confirm that ends a load of another episode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/keys_fixture.h"
#include "kit/saved_game.h"

namespace pp::testing::keys {
namespace {

kit::ZoneRecord Cell(int row, int column) {
  const auto left = static_cast<std::int16_t>(8 * column);
  const auto top = static_cast<std::int16_t>(8 * row);
  return {left, top, static_cast<std::int16_t>(left + 7), static_cast<std::int16_t>(top + 7),
          {},   0};
}

// Zone k (0 to 6) lies on row 2, column 2 + 2k.
constexpr int ZoneColumn(int zone) {
  return 2 + 2 * zone;
}

// From the pointer's start at row 1, column 1 to row 2, column `column`, then Enter.
std::vector<Key> PointAndConfirm(int column) {
  std::vector<Key> keys = {kDown};
  keys.insert(keys.end(), static_cast<std::size_t>(column - 1), kRight);
  keys.push_back(kEnter);
  return keys;
}

class MainLoopTest : public KeysTest {
 protected:
  MainLoopTest() {
    for (kit::EpisodeFiles& episode : story_.episodes) {
      for (int zone = 0; zone <= 6; ++zone) episode.world.zones[zone] = Cell(2, ZoneColumn(zone));
    }
    // Person 1's state 0 shows text 3 and has no choices.
    story_.episodes[0].world.states[0].metText = 3;
  }

  void Run(const std::vector<Key>& keys) {
    script_.keys.insert(script_.keys.end(), keys.begin(), keys.end());
    RunMainLoop();
    EXPECT_TRUE(script_.keys.empty());
  }
};

TEST_F(MainLoopTest, ConfirmsThatDoNothingAreTakenBackAndTheOthersKept) {
  struct Case {
    const char* name;
    int column;
    std::uint8_t persons_met;
    std::uint8_t person_before;
    bool kept;
    int person_after;
    int story_text;
    int persons_met_after;
  };
  const int no_zone = 30;
  const std::vector<Case> cases = {
      {"no zone", no_zone, 1, 1, false, 1, 0, 1},
      {"previous choice", ZoneColumn(0), 1, 1, false, 1, 0, 1},
      {"next choice", ZoneColumn(1), 1, 1, false, 1, 0, 1},
      {"confirm choice", ZoneColumn(5), 1, 1, false, 1, 0, 1},
      {"previous person before meeting", ZoneColumn(2), 0, 2, true, 2, 0, 0},
      {"next person before meeting", ZoneColumn(3), 0, 1, true, 1, 0, 0},
      {"talk before meeting", ZoneColumn(4), 0, 1, true, 1, 0, 0},
      {"previous person", ZoneColumn(2), 1, 2, true, 1, 0, 1},
      {"next person", ZoneColumn(3), 1, 1, true, 2, 0, 1},
      {"talk", ZoneColumn(4), 1, 1, true, 1, 3, 1},
      {"meet", ZoneColumn(6), 0, 1, true, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    p_.story.StoryText = 0;
    p_.story.PersonsMet = c.persons_met;
    p_.story.CurrentPerson = c.person_before;
    RefreshCurrentPerson(p_);
    Run(PointAndConfirm(c.column));
    EXPECT_EQ(p_.replay.ReplayWriteIndex, c.kept ? 2 : 0);
    EXPECT_EQ(p_.story.CurrentPerson, c.person_after);
    EXPECT_EQ(p_.story.StoryText, c.story_text);
    EXPECT_EQ(p_.story.PersonsMet, c.persons_met_after);
  }
}

TEST_F(MainLoopTest, ATalkThatEndsTheEpisodeRunsToItsEndFirst) {
  kit::World& world = story_.episodes[0].world;
  // State 0's only choice ends the episode through person 2 and moves person 1 on to state 1,
  // which shows text 5.
  world.states[0].choiceTexts = {4, 0, 0};
  world.states[0].choiceUpdatesMet[0] = {{{2, 99}, {1, 2}, {0, 0}, {0, 0}}};
  world.states[1].metText = 5;
  Start();
  p_.story.PersonsMet = 1;
  p_.story.CurrentPerson = 1;
  RefreshCurrentPerson(p_);
  std::vector<Key> keys = PointAndConfirm(ZoneColumn(4));
  // In the dialogue: two cells right, onto the confirm zone.
  keys.insert(keys.end(), {kRight, kRight, kEnter});
  Run(keys);

  EXPECT_EQ(p_.story.EpisodeNumber, 1);
  const auto state_one = std::find_if(log_.begin(), log_.end(), [](const std::string& e) {
    return e.find("E0T5") != std::string::npos;
  });
  const auto next_episode = std::find(log_.begin(), log_.end(), "COMMON 2");
  ASSERT_NE(state_one, log_.end()) << "the talk stopped before its next state";
  ASSERT_NE(next_episode, log_.end());
  EXPECT_LT(state_one, next_episode);
}

TEST_F(MainLoopTest, TheConfirmThatEndsALoadOfAnotherEpisodeTriggersNothing) {
  // The load's presentation puts the pointer at row 1, column 1: episode 1's meet zone.
  story_.episodes[1].world.zones[6] = Cell(1, 1);
  kit::SavedGame g;
  g.EpisodeNumber = 1;
  g.FlagTable[5] = 1;
  Start();
  WriteSaved("skar5", kit::WriteSavedGame(g));
  Run({Char('c'), Char('5'), Char('x'), kEnter});

  EXPECT_EQ(p_.story.EpisodeNumber, 1);
  EXPECT_EQ(p_.input.PointerCursor.row, 1);
  EXPECT_EQ(p_.input.PointerCursor.column, 1);
  // Neither the meet zone's hit nor the loop's episode start: no flag 0, the LocalFlags kept.
  EXPECT_EQ(p_.world.FlagTable[0], 0);
  EXPECT_EQ(p_.world.FlagTable[5], 1);
  EXPECT_EQ(p_.story.PersonsMet, 0);
}

}  // namespace
}  // namespace pp::testing::keys
