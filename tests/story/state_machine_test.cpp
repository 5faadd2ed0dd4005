/*
 * Tests playing a state, meeting persons, hitting zones and showing zone pictures against a small
 * story built in memory. A test edits world_, copies it into the program's tables with UseWorld or
 * TalkToPersonOne, queues keys where a dialogue is coming, then calls the engine and checks
 * tables, story position, pictures and text log. A change to world_ after the copy does not reach
 * the program. The log joins everything drawn between two clears, so "[3][5]" means state text 3
 * and choice text 5 stood in the window together.
 */
#include <vector>

#include "frame/main_loop.h"
#include "frame/talk.h"
#include "pictures/picture_bank.h"
#include "story/state_machine.h"
#include "story/world.h"
#include "story_fixture.h"
#include "support/narration_log.h"

namespace pp::testing::story {
namespace {

// Zones on row 1 of the pointer, one cell each: the pointer starts on confirm (column 1); next
// is one cell to the right, previous two, object zone 7 three.
kit::ZoneRecord Cell(int column) {
  // Column 1 covers pixels 8 to 15 and column 2 starts at 16, so neighbouring cells do not overlap
  // and one arrow key moves the pointer from one zone to the next.
  const auto left = static_cast<std::int16_t>(8 * column);
  return {left, 8, static_cast<std::int16_t>(left + 7), 15, {}, 0};
}

// The constructor loads texts and pictures but leaves the person, zone and state tables zeroed, so
// a test must copy world_ in before it calls the engine.
class StateMachineTest : public StoryTest {
 protected:
  StateMachineTest() {
    kit::StoryFolder story = kit::MinimalStory(1);
    // Text byte t draws "[t]", so a log entry names its text. The cases use 3 and 4 for the state
    // and 5 to 7 for the choices.
    story.episodes[0].texts = NumberedTexts(12);
    for (int n = 1; n <= 5; ++n) story.episodes[0].pictures[n] = kit::SolidPicture(2, 16, n);
    WriteStory(story);
    LoadEpisodeTexts(p_);
    char bank[] = "image0.bin";
    LoadPictureBank(p_, bank);
    // A zone's role goes with its index: 5 confirms, 1 is next, 0 is previous. Moving a cell means
    // changing the key sequences below as well.
    world_.zones[5] = Cell(1);
    world_.zones[1] = Cell(2);
    world_.zones[0] = Cell(3);
    world_.zones[7] = Cell(4);
    world_.zones[7].zoneItems[0] = 4;
    // A person's state is its first state + step - 1: person 1 at step 1 is in state 0, person 2
    // at step 1 in state 10.
    world_.persons[0] = {0, 1, 1, 0};
    world_.persons[1] = {10, 1, 1, 0};
  }

  // Talks to person 1, whose step 1 is state 0.
  void TalkToPersonOne() {
    // Copying the tables again also undoes the steps an earlier play moved. The position set below
    // must agree with person 1's record: 0 + 1 - 1 = state 0.
    UseWorld(world_);
    p_.story.CurrentPerson = 1;
    p_.story.CurrentState = 0;
    p_.story.CurrentStep = 1;
  }

  kit::World world_;
};

// Key sequences for the choice dialogue, the pointer starting on confirm.
const std::vector<Key> kConfirm = {kEnter};
// Each sequence walks back and ends with Enter on confirm, which closes the dialogue.
const std::vector<Key> kNextConfirm = {kRight, kEnter, kLeft, kEnter};
const std::vector<Key> kNextNextConfirm = {kRight, kEnter, kEnter, kLeft, kEnter};
// Previous at choice 0, next, previous, confirm.
const std::vector<Key> kPrevNextPrevConfirm = {kRight, kRight, kEnter, kLeft, kEnter,
                                               kRight, kEnter, kLeft,  kLeft, kEnter};
// Object zone 7 (live while flag 10 is set), then confirm.
const std::vector<Key> kObjectConfirm = {kRight, kRight, kRight, kEnter,
                                         kLeft,  kLeft,  kLeft,  kEnter};

// Cases fill this struct by position, and the last five values are all plain ints, so a new or
// moved field must be matched in every case.
struct PlayCase {
  const char* name;
  kit::StateRecord state;
  std::vector<int> flags_before;
  std::vector<Key> keys;
  // 1 when a dialogue was held and a choice confirmed, 0 when the state played without one.
  std::uint8_t result;
  int story_text;
  std::vector<std::string> log;
  std::vector<int> flags_set_after;
  std::vector<int> flags_clear_after;
  // Also gives the expected CurrentStep and CurrentState, since person 1 is the one talked to.
  int person_one_step;
  int person_two_step;
  int story_picture;  // with StoryPictureX, StoryPictureY
  int story_x;
  int story_y;
};

// A state showing text 3 and picture 1 at (16, 24) when its conditions hold, text 4 and
// picture 2 at (40, 48) when they fail.
kit::StateRecord Faces() {
  kit::StateRecord s;
  s.metText = 3;
  s.metPicture = 1;
  s.metX = 16;
  s.metY = 24;
  s.failText = 4;
  s.failPicture = 2;
  s.failX = 40;
  s.failY = 48;
  return s;
}

// Three choices, each moving person 1 to a different step: choice c to step c + 2.
kit::StateRecord ThreeChoices(std::uint8_t t0, std::uint8_t t1, std::uint8_t t2) {
  kit::StateRecord s = Faces();
  s.choiceTexts = {t0, t1, t2};
  // Distinct steps let the final step tell which choice was applied: step 2 for choice 0, 3 for
  // choice 1, 4 for choice 2.
  for (std::uint8_t c = 0; c < 3; ++c)
    s.choiceUpdatesMet[c][0] = {1, static_cast<std::uint8_t>(c + 2)};
  return s;
}

std::vector<PlayCase> PlayCases() {
  std::vector<PlayCase> cases;
  {
    kit::StateRecord s = Faces();
    // A 0 entry is skipped and does not end the list: the case after this one has the same
    // conditions and fails on flag 31, which stands behind a 0.
    s.conditions = {30, 0, 31, 0, 0};
    // An effect below 50 sets that flag, and one from 50 up clears the flag 50 lower. In order, 33
    // is set and then cleared by 83, while 34 is cleared by 84 and then set. Run backwards, both
    // flags would end the other way round.
    s.effects = {33, 83, 84, 34, 35};
    // The update sits in the second slot, behind an empty one, so it is lost if the engine stops
    // at the first empty slot.
    s.choiceUpdatesMet[0][1] = {1, 2};
    // Runs after the state's own effects: 85 clears flag 35, which they had just set, and 36 is
    // set.
    s.choiceEffects[0] = {85, 0, 36, 0, 0};
    cases.push_back({"conditions hold, no choices: effects in order, then choice 0",
                     s,
                     {30, 31, 83 - 50},
                     {},
                     0,
                     3,
                     {"clear", "[3]"},
                     {30, 31, 34, 36},
                     {33, 35},
                     2,
                     1,
                     1,
                     16,
                     24});
  }
  {
    kit::StateRecord s = Faces();
    s.conditions = {30, 0, 31, 0, 0};
    // Flag 31 is clear, so nothing below may happen: flag 36 stays clear, neither choice text is
    // drawn, and person 1 stays at step 1 although both update lists would move it.
    s.effects = {36, 0, 0, 0, 0};
    s.choiceTexts = {5, 6, 0};
    s.choiceUpdatesMet[0][0] = {1, 5};
    s.choiceUpdatesFailed[0][0] = {1, 6};
    cases.push_back({"a failed condition shows the fail face only",
                     s,
                     {30},
                     {},
                     0,
                     4,
                     {"clear", "[4]"},
                     {30},
                     {31, 36},
                     1,
                     1,
                     2,
                     40,
                     48});
  }
  {
    kit::StateRecord s = ThreeChoices(5, 6, 0);
    s.metText = 0;
    s.metPicture = 0;
    cases.push_back({"no state text: one clear, then the first choice only",
                     s,
                     {},
                     kConfirm,
                     1,
                     0,
                     {"clear", "[5]", "clear"},
                     {},
                     {},
                     2,
                     1,
                     0,
                     0,
                     0});
  }
  // Every step clears the window and draws the state's text again above the new choice. The last
  // clear comes from confirming, and choice 2 moves person 1 to step 4.
  cases.push_back({"next steps through the choices",
                   ThreeChoices(5, 6, 7),
                   {},
                   kNextNextConfirm,
                   1,
                   3,
                   {"clear", "[3][5]", "clear", "[3][6]", "clear", "[3][7]", "clear"},
                   {},
                   {},
                   4,
                   1,
                   1,
                   16,
                   24});
  // Text 0 at choice 1 means no such choice. Next stays at choice 0 without redrawing, so text 7
  // behind the gap is not reached and confirm gives step 2.
  cases.push_back({"a missing choice stops next",
                   ThreeChoices(5, 0, 7),
                   {},
                   kNextConfirm,
                   1,
                   3,
                   {"clear", "[3][5]", "clear"},
                   {},
                   {},
                   2,
                   1,
                   1,
                   16,
                   24});
  cases.push_back({"previous at choice 0 does nothing, then next and previous",
                   ThreeChoices(5, 6, 0),
                   {},
                   kPrevNextPrevConfirm,
                   1,
                   3,
                   {"clear", "[3][5]", "clear", "[3][6]", "clear", "[3][5]", "clear"},
                   {},
                   {},
                   2,
                   1,
                   1,
                   16,
                   24});
  // Zone 7 is live through flag 10 and its hit sets flag 15. The window is not redrawn and the
  // dialogue goes on until confirm.
  cases.push_back({"a live object zone in the dialogue only sets its flag",
                   ThreeChoices(5, 6, 0),
                   {10},
                   kObjectConfirm,
                   1,
                   3,
                   {"clear", "[3][5]", "clear"},
                   {10, 15},
                   {},
                   2,
                   1,
                   1,
                   16,
                   24});
  {
    kit::StateRecord s = ThreeChoices(5, 0, 0);
    // Flag 37 is clear, so the choice fails after it is confirmed.
    s.choiceConditions[0] = {0, 37, 0, 0, 0};
    // These replace the updates from ThreeChoices, so person 1 goes to step 6 and not 2. The entry
    // for person 0 is skipped and the one after it still counts.
    s.choiceUpdatesFailed[0] = {{{2, 7}, {0, 9}, {1, 6}, {0, 0}}};
    // A choice's effects run whether its condition held or not, so flag 38 is set here too.
    s.choiceEffects[0] = {38, 0, 0, 0, 0};
    cases.push_back({"a choice whose condition fails: failed updates and its effects",
                     s,
                     {},
                     kConfirm,
                     1,
                     3,
                     {"clear", "[3][5]", "clear"},
                     {38},
                     {37},
                     6,
                     7,
                     1,
                     16,
                     24});
  }
  return cases;
}

TEST_F(StateMachineTest, PlayStateCases) {
  for (const PlayCase& c : PlayCases()) {
    SCOPED_TRACE(c.name);
    world_.states[0] = c.state;
    TalkToPersonOne();
    // UseWorld does not touch the flags, so those left by the previous case have to be cleared
    // here.
    std::fill(p_.world.FlagTable.begin(), p_.world.FlagTable.end(), 0);
    for (int f : c.flags_before) p_.world.FlagTable[f] = 1;
    // The picture values are outside the copied tables too. StoryText is left as it was: the case
    // without a state text follows one that ended with text 4, and so shows that 0 is really
    // stored.
    p_.pictures.StoryPicture = 0;
    p_.pictures.StoryPictureX = 0;
    p_.pictures.StoryPictureY = 0;
    log_.clear();
    script_.keys.assign(c.keys.begin(), c.keys.end());

    EXPECT_EQ(PlayState(p_), c.result);

    EXPECT_TRUE(script_.keys.empty()) << "the dialogue ended early";
    EXPECT_EQ(log_, c.log);
    for (int f : c.flags_set_after) EXPECT_EQ(p_.world.FlagTable[f], 1) << "flag " << f;
    for (int f : c.flags_clear_after) EXPECT_EQ(p_.world.FlagTable[f], 0) << "flag " << f;
    EXPECT_EQ(Person(1).step, c.person_one_step);
    EXPECT_EQ(Person(2).step, c.person_two_step);
    // Person 1's state follows its step.
    EXPECT_EQ(p_.story.CurrentStep, c.person_one_step);
    // Person 1's first state is 0, so the state is the step less one.
    EXPECT_EQ(p_.story.CurrentState, c.person_one_step - 1);
    EXPECT_EQ(p_.story.StoryText, c.story_text);
    EXPECT_EQ(p_.pictures.StoryPicture, c.story_picture);
    EXPECT_EQ(p_.pictures.StoryPictureX, c.story_x);
    EXPECT_EQ(p_.pictures.StoryPictureY, c.story_y);
  }
}

TEST_F(StateMachineTest, ReferencesOutsideTheTablesDoNothing) {
  world_.states[0] = ThreeChoices(5, 0, 0);
  // Person 3's step leads past the last state; the choice names persons 0, 21 and 255.
  world_.persons[2] = {109, 1, 2, 0};
  // The table holds persons 1 to 20. The three bad entries come first, so that person 1 reaching
  // step 9 shows they are passed over and do not end the list.
  world_.states[0].choiceUpdatesMet[0] = {{{21, 4}, {255, 4}, {0, 4}, {1, 9}}};
  TalkToPersonOne();
  // The whole table is compared later, so a write that strays into any other person is noticed.
  const Bytes persons_before(p_.world.PersonTable.begin(), p_.world.PersonTable.end());

  p_.story.CurrentPerson = 3;
  p_.story.CurrentState = 110;
  p_.story.CurrentStep = 2;
  // A value that no text of this test would store, to show that the refused play leaves StoryText
  // alone.
  p_.story.StoryText = 7;
  EXPECT_EQ(PlayState(p_), 0);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(p_.story.StoryText, 7);
  EXPECT_EQ(p_.story.CurrentState, 110);
  EXPECT_EQ(p_.pictures.StoryPicture, 0);

  // A talk with no person current: the choice applies, then nothing is current to talk to.
  p_.story.CurrentPerson = 0;
  // State 0 is valid, so its dialogue runs although no person is current.
  p_.story.CurrentState = 0;
  Type({kEnter});
  EXPECT_EQ(PlayState(p_), 1);
  Bytes persons_after = persons_before;
  // Byte 2 is the step of person 1, whose record is the first four bytes.
  persons_after[2] = 9;
  EXPECT_EQ(Bytes(p_.world.PersonTable.begin(), p_.world.PersonTable.end()), persons_after);
  EXPECT_EQ(p_.story.CurrentStep, 0);
  EXPECT_EQ(p_.story.CurrentState, 0);
}

struct MeetCase {
  const char* name;
  // The persons listed in the meet zone; 0 marks an empty place.
  std::array<std::uint8_t, 5> items;
  int current_person;  // after; before it is 2 with state 17 and step 0
  int current_state;
  int portrait;  // StoryPicture after; 0 = none drawn
};

TEST_F(StateMachineTest, TheDialogueIsToldWithItsChoicesZonesAndTheOneConfirmed) {
  NarrationLog told;
  // The log stands in for the key script as host, so the keys must go into told.keys and not
  // through Type.
  machine_.SetHost(&told);
  world_.states[0] = ThreeChoices(5, 6, 7);
  TalkToPersonOne();
  told.keys.assign(kNextNextConfirm.begin(), kNextNextConfirm.end());
  EXPECT_EQ(PlayState(p_), 1);

  using Stage = platform::DialogueStage;
  // Each pair is a stage and the choice then current. The first two Enters step to choices 1 and
  // 2, and the third confirms choice 2.
  const std::vector<std::pair<Stage, int>> stages = {
      {Stage::kOpen, 0}, {Stage::kStep, 1}, {Stage::kStep, 2}, {Stage::kConfirmed, 2}};
  ASSERT_EQ(told.dialogues.size(), stages.size());
  for (std::size_t i = 0; i < stages.size(); ++i) {
    const platform::Dialogue& d = told.dialogues[i];
    EXPECT_EQ(d.stage, stages[i].first) << i;
    EXPECT_EQ(d.current, stages[i].second) << i;
    EXPECT_EQ(d.choices, (std::vector<std::vector<std::string>>{{"[5]"}, {"[6]"}, {"[7]"}}));
    // The one cell of each zone on row 1: confirm at column 1, next at 2, previous at 3.
    EXPECT_EQ(d.confirm_zone.row, 1);
    EXPECT_EQ(d.confirm_zone.column, 1);
    EXPECT_EQ(d.next_zone.column, 2);
    EXPECT_EQ(d.previous_zone.column, 3);
  }
  // The state's text above each choice, and each choice as a choice.
  std::vector<std::pair<platform::TextPlace, std::string>> texts;
  for (const platform::ShownText& t : told.texts) texts.emplace_back(t.place, t.lines.at(0));
  using Place = platform::TextPlace;
  EXPECT_EQ(texts, (std::vector<std::pair<Place, std::string>>{{Place::kTextWindow, "[3]"},
                                                               {Place::kChoice, "[5]"},
                                                               {Place::kTextWindow, "[3]"},
                                                               {Place::kChoice, "[6]"},
                                                               {Place::kTextWindow, "[3]"},
                                                               {Place::kChoice, "[7]"}}));
  // The pointer went from confirm to next and back; staying on next for two Enters told nothing.
  std::vector<int> zones;
  for (const platform::PointerPlace& place : told.pointer) zones.push_back(place.zone);
  EXPECT_EQ(zones, (std::vector<int>{5, 1, 5}));
  // The live zones, told once as they did not change: the object zone is not live (flag 10).
  using platform::LiveZone;
  ASSERT_EQ(told.live_zones.size(), 1u);
  EXPECT_EQ(told.live_zones[0], (std::vector<LiveZone>{{0, {1, 3}}, {1, {1, 2}}, {5, {1, 1}}}));
  // The log is local to this test, so the fixture's own host goes back before it is destroyed.
  machine_.SetHost(&script_);
}

TEST_F(StateMachineTest, MeetPersonsMeetsOnlyNewPersonsAndMakesTheFirstCurrent) {
  // Person 3 was met before and is at step 4; persons 4 and 5 are new.
  world_.persons[2] = {30, 1, 4, 0};
  world_.persons[3] = {40, 0, 0, 0};
  world_.persons[4] = {50, 0, 0, 0};
  // Only the first entry can become current. In the third case it names no person, so persons 4
  // and 5 are met but person 2 stays current.
  const std::vector<MeetCase> cases = {
      {"first listed met before", {3, 0, 4, 0, 5}, 2, 17, 0},
      {"first listed is new", {4, 3, 0, 0, 5}, 4, 40, 4},
      {"first entry names no person", {21, 4, 5, 0, 0}, 2, 17, 0},
  };
  for (const MeetCase& c : cases) {
    SCOPED_TRACE(c.name);
    world_.zones[6].zoneItems = c.items;
    UseWorld(world_);
    p_.story.CurrentPerson = 2;
    // Not the state person 2's record gives, which is 10, so that a state worked out again would
    // show as a change.
    p_.story.CurrentState = 17;
    p_.story.CurrentStep = 0;
    p_.pictures.StoryPicture = 0;
    // 255 matches no picture, so a portrait left by an earlier case cannot pass for the one
    // expected.
    p_.pictures.ShownPicture = 255;

    MeetPersons(p_, 6);

    EXPECT_EQ(Person(3), (kit::PersonRecord{30, 1, 4, 0}));
    EXPECT_EQ(Person(4), (kit::PersonRecord{40, 1, 1, 0}));
    EXPECT_EQ(Person(5), (kit::PersonRecord{50, 1, 1, 0}));
    // Written in every case: from person 2's record when it stays current, or as the first step of
    // the new person 4.
    EXPECT_EQ(p_.story.CurrentStep, 1);
    EXPECT_EQ(p_.story.CurrentPerson, c.current_person);
    EXPECT_EQ(p_.story.CurrentState, c.current_state);
    EXPECT_EQ(p_.pictures.StoryPicture, c.portrait);
    if (c.portrait != 0) {
      EXPECT_EQ(p_.pictures.StoryPictureX, 6);
      EXPECT_EQ(p_.pictures.StoryPictureY, 144);
    }
  }
}

TEST_F(StateMachineTest, EffectsOpenTheMeetAndObjectZonesWhichSetTheirFlagsWhenHit) {
  world_.zones[6] = Cell(1);
  world_.zones[10] = Cell(1);
  world_.zones[10].zoneItems[0] = 3;
  // Confirm normally lies in this same cell and is emptied so that it cannot take the hit.
  world_.zones[5] = {};
  world_.states[0] = Faces();
  // 50 clears flag 0, which opens the meet zone again, and 13 sets flag 13, which makes object
  // zone 10 live.
  world_.states[0].effects = {50, 13, 0, 0, 0};
  TalkToPersonOne();
  p_.world.FlagTable[0] = 1;
  // The meet zone was used and no object zone is live: nothing lies under the pointer.
  EXPECT_EQ(ZoneHitTest(p_), 0);

  PlayState(p_);
  // The result is the zone's index plus one, with 0 for no zone: 7 is meet zone 6, and 11 below is
  // object zone 10. The first hit sets flag 0 again, and this closes the meet zone for the second.
  EXPECT_EQ(ZoneHitTest(p_), 7);
  EXPECT_EQ(p_.world.FlagTable[0], 1);
  // With the meet zone used up the object zone behind it is hit.
  EXPECT_EQ(ZoneHitTest(p_), 11);
  EXPECT_EQ(p_.world.FlagTable[18], 1);
}

TEST_F(StateMachineTest, ZonePicturesNeverBecomeTheStorysPicture) {
  // The first item of the zone is the number of the picture it shows.
  world_.zones[9].zoneItems[0] = 5;
  UseWorld(world_);
  p_.pictures.StoryPicture = 2;
  p_.pictures.StoryPictureX = 40;
  p_.pictures.StoryPictureY = 48;

  ShowZonePicture(p_, 9);
  EXPECT_EQ(p_.pictures.ShownPicture, 5);
  EXPECT_EQ(p_.pictures.ShownPictureX, 6);
  EXPECT_EQ(p_.pictures.StoryPicture, 2);
  EXPECT_EQ(p_.pictures.StoryPictureX, 40);
  EXPECT_EQ(p_.pictures.StoryPictureY, 48);
  // Both switches must stand like this afterwards, or later pictures would be treated as zone
  // pictures.
  EXPECT_EQ(p_.pictures.RecordStoryPicture, 1);
  EXPECT_EQ(p_.pictures.ZonePictureActive, 0);
  EXPECT_TRUE(log_.empty());

  // In the last episode the zone shows text 5 + 11 instead, without clearing the window.
  p_.story.EpisodeNumber = 6;
  // Makes it visible that no picture is drawn this time: the value must still be 255 afterwards.
  p_.pictures.ShownPicture = 255;
  ShowZonePicture(p_, 9);
  EXPECT_EQ(log_, (std::vector<std::string>{"[5]"}));
  EXPECT_EQ(p_.pictures.ShownPicture, 255);
  EXPECT_EQ(p_.pictures.StoryPicture, 2);
}

}  // namespace
}  // namespace pp::testing::story
