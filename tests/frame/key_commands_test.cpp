// The key-command loop: the extended-only rule, the quit prompt, the music keys and Again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/key_commands.h"
#include "frame/talk.h"
#include "host/run_to_exit.h"
#include "interaction/pointer.h"
#include "music/music_player.h"
#include "platform/program_exit.h"
#include "support/keys_fixture.h"

namespace pp::testing::keys {
namespace {

void PlacePointer(Program& p, std::uint16_t row, std::uint16_t column) {
  HidePointer(p);
  p.input.PointerCursor = {row, column};
  ShowPointer(p);
}

TEST_F(KeysTest, MovesActOnlyOnTheByteBehindAnExtendedKeysZero) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    std::uint16_t row, column;
  };
  const std::vector<Case> cases = {
      {"Home", {{71, true}}, 9, 9},
      {"PgUp", {{73, true}}, 9, 11},
      {"End", {{79, true}}, 11, 9},
      {"PgDn", {{81, true}}, 11, 11},
      {"Left", {kLeft}, 10, 9},
      {"Right", {kRight}, 10, 11},
      {"Down", {kDown}, 11, 10},
      {"Up", {kUp}, 9, 10},
      {"Up twice", {kUp, kUp}, 8, 10},
      {"capitals sharing the bytes",
       {Char('G'), Char('H'), Char('I'), Char('K'), Char('M'), Char('O'), Char('P'), Char('Q')},
       10,
       10},
      {"H behind a letter", {Char('x'), Char('H')}, 10, 10},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlacePointer(p_, 10, 10);
    script_.keys.insert(script_.keys.end(), c.keys.begin(), c.keys.end());
    Type({kEnter});
    EXPECT_EQ(KeyCommands(p_, 1), 0);
    EXPECT_EQ(p_.input.PointerCursor.row, c.row);
    EXPECT_EQ(p_.input.PointerCursor.column, c.column);
    EXPECT_TRUE(script_.keys.empty());
  }
}

TEST_F(KeysTest, EnterSpaceAndTheByte32BehindAZeroEndTheLoop) {
  Start();
  for (const Key end : {kEnter, Char(' '), Key{32, true}}) {
    Type({kRight, end, kDown});
    KeyCommands(p_, 1);
    EXPECT_EQ(script_.keys.size(), 1u) << "the key after the confirm was read";
    script_.keys.clear();
  }
  EXPECT_EQ(p_.input.PointerCursor.column, 4);
}

// The stick held up: PollJoystick gives 72 with PreviousKey 0, which moves the pointer as Up.
class StickUpThenEnter : public platform::HostHooks {
 public:
  explicit StickUpThenEnter(Program& p) : p_(p) {}
  void OnConsolePoll(platform::Machine& machine) override {
    if (!released_ && p_.input.PointerCursor.row != 10) {
      machine.game_port.SetStick(0, 0);
      machine.console.PushByte(13);
      released_ = true;
    }
  }

 private:
  Program& p_;
  bool released_ = false;
};

TEST(JoystickKeysTest, TheSticksUpMovesThePointerUp) {
  platform::Machine machine(platform::DefaultMachineConfig());
  Program p(machine);
  p.display.Driver.SetGraphicsMode(p);
  p.text.StartupPhase = 0;
  ResetPointer(p);
  PlacePointer(p, 10, 10);
  StickUpThenEnter host(p);
  machine.SetHost(&host);
  machine.game_port.SetStick(0, -1);
  KeyCommands(p, 1);
  machine.SetHost(nullptr);
  EXPECT_EQ(p.input.PointerCursor.row, 9);
  EXPECT_EQ(p.input.PointerCursor.column, 10);
}

TEST_F(KeysTest, QuitWithYEndsTheProgramWithStatusZero) {
  Start();
  const platform::InterruptVector before = machine_.clock.GetVector(platform::kTimerTickVector);
  for (const char y : {'y', 'Y'}) {
    SCOPED_TRACE(y);
    InstallMusicPlayer(p_);
    ASSERT_NE(machine_.clock.GetVector(platform::kTimerTickVector), before);
    MusicOn(p_);
    p_.display.Driver.SetGraphicsMode(p_);
    script_.keys.clear();
    log_.clear();
    Type({kEsc, Char(y), kEnter});
    // -1 when KeyCommands returns instead of ending the program.
    EXPECT_EQ(host::RunToExit([&] {
                KeyCommands(p_, 1);
                return -1;
              }),
              0);
    EXPECT_TRUE(Logged(" Confirm with Y "));
    EXPECT_EQ(p_.music.MusicEnabled, 0);
    EXPECT_EQ(machine_.clock.GetVector(platform::kTimerTickVector), before);
    EXPECT_EQ(p_.display.text_mode, 1);
  }
}

TEST_F(KeysTest, QuitWithAnotherKeyWipesThePromptAndGoesOn) {
  Start();
  ShowPicture(p_, 1, 0, 0);
  p_.display.Driver.ShowPictureWindow(p_);
  const std::vector<std::uint8_t> before = Screen();
  log_.clear();
  Type({kEsc, Char('n'), kRight, kEnter});
  EXPECT_EQ(KeyCommands(p_, 1), 0);
  EXPECT_EQ(log_, (std::vector<std::string>{" Confirm with Y ", "#window"}));
  EXPECT_EQ(p_.pictures.ShownPicture, 255);
  EXPECT_EQ(p_.input.PointerVisible, 1);
  EXPECT_EQ(p_.input.PointerCursor.column, 2);
  EXPECT_EQ(p_.text.TextColour, 14);
  EXPECT_TRUE(Screen() == before) << "the prompt stayed on row 0";
}

TEST_F(KeysTest, F1AndF2SwitchTheMusicOnlyAsExtendedKeys) {
  Start();
  InstallMusicPlayer(p_);
  p_.music.MusicEnabled = 0;
  struct Step {
    Key key;
    std::uint16_t enabled;
  };
  for (const Step step : {Step{{59, true}, 1}, Step{{60, true}, 0}, Step{{60, true}, 1},
                          Step{Char(';'), 1}, Step{Char('<'), 1}, Step{{59, true}, 0}}) {
    Type({step.key, kEnter});
    KeyCommands(p_, 1);
    EXPECT_EQ(p_.music.MusicEnabled, step.enabled) << "key " << int{step.key.byte};
  }
}

TEST_F(KeysTest, AgainRestoresTheCheckpointAndRedrawsThePerson) {
  Start();
  Wander();
  WriteCheckpoint(p_);
  const Position checkpoint = Now();
  // Moves since the checkpoint: another position, and a recorded choice.
  p_.world.FlagTable[3] = 0;
  p_.world.FlagTable[99] = 1;
  p_.world.PersonTable[4 * 1 + 2] = 1;
  p_.story.CurrentPerson = 1;
  p_.story.StoryText = 2;
  p_.pictures.StoryPicture = 1;
  p_.replay.ReplayWriteIndex = 6;
  for (const Key again : {Char('a'), Char('A')}) {
    SCOPED_TRACE(again.byte);
    p_.pictures.ShownPicture = 3;
    log_.clear();
    Type({again, kEnter});
    KeyCommands(p_, 1);
    EXPECT_EQ(Now(), checkpoint);
    EXPECT_EQ(p_.story.CurrentStep, 3);
    EXPECT_EQ(p_.story.CurrentState, 12);
    // The confirm that ended the call is the only recorded move.
    EXPECT_EQ(p_.replay.ReplayWriteIndex, 2);
    // Wiped picture window, cleared text, person 2's portrait, story text 4, picture 3.
    EXPECT_EQ(log_, (std::vector<std::string>{"#window", "#clear", "#draw 8,144 16x8", "E0T4",
                                              "#draw 40,24 24x8"}));
  }
}

TEST_F(KeysTest, AgainWithNoPersonCurrentDrawsNoPortrait) {
  Start();
  p_.story.CurrentStep = 5;
  p_.story.CurrentState = 7;
  Type({Char('a'), kEnter});
  KeyCommands(p_, 1);
  EXPECT_EQ(p_.story.CurrentPerson, 0);
  EXPECT_EQ(p_.story.CurrentStep, 0);
  EXPECT_EQ(log_, (std::vector<std::string>{"#window", "#clear"}));
}

TEST_F(KeysTest, ALetterCommandsScanCodeTriggersItBehindAZero) {
  Start();
  // Delete (0, 83) is S: the save prompt comes, and Esc leaves it.
  Type({{83, true}, kEsc, Char('x'), kEnter});
  KeyCommands(p_, 1);
  EXPECT_TRUE(Logged("COMMON 11"));
  EXPECT_TRUE(Logged("COMMON 10"));
}

kit::ZoneRecord CellZone(int row, int column) {
  const auto left = static_cast<std::int16_t>(8 * column);
  const auto top = static_cast<std::int16_t>(8 * row);
  return {left, top, static_cast<std::int16_t>(left + 7), static_cast<std::int16_t>(top + 7),
          {},   0};
}

TEST_F(KeysTest, AgainInsideAChoiceDialogueAppliesTheChoiceToTheRestoredState) {
  kit::World& world = story_.episodes[0].world;
  world.zones[5] = CellZone(2, 2);  // confirm choice
  world.zones[1] = CellZone(2, 4);  // next choice
  // Person 1's state 0 and person 2's state 11 both offer two choices; choice 1 moves person 1
  // to step 7 in the one, person 2 to step 5 in the other.
  world.states[0].metText = 3;
  world.states[0].choiceTexts = {4, 5, 0};
  world.states[0].choiceUpdatesMet[1][0] = {1, 7};
  world.states[11].choiceTexts = {6, 8, 0};
  world.states[11].choiceUpdatesMet[1][0] = {2, 5};
  Start();
  p_.story.PersonsMet = 1;
  p_.story.CurrentPerson = 2;
  WriteCheckpoint(p_);
  p_.story.CurrentPerson = 1;
  RefreshCurrentPerson(p_);
  // Next choice, Again, then confirm.
  Type({kDown, kRight, kRight, kRight, kEnter, Char('a'), kLeft, kLeft, kEnter});
  EXPECT_EQ(PlayState(p_), 1);
  EXPECT_TRUE(script_.keys.empty());
  EXPECT_EQ(Person(1).step, 1);
  EXPECT_EQ(Person(2).step, 5);
  EXPECT_EQ(p_.story.CurrentPerson, 2);
  EXPECT_EQ(p_.story.CurrentStep, 5);
  EXPECT_EQ(p_.story.CurrentState, 10 + 5 - 1);
}

TEST_F(KeysTest, TheCommandWaitIsKnownOnlyWhileKeyCommandsWaitsForACommand) {
  Start();
  // The wait that receives each key: the one running when the key is fed.
  std::vector<KeyState::Wait> waits;
  script_.on_feed = [&](int) { waits.push_back(p_.keys.CommandWait); };
  using W = KeyState::Wait;
  struct Case {
    std::uint8_t allow_load;
    W command;
  };
  for (const Case c : {Case{1, W::kCommandWithLoad}, Case{0, W::kCommand}}) {
    waits.clear();
    // Save in slot 3, the key after the "saved" text, then Enter.
    Type({Char('s'), Char('3'), Char('x'), kEnter});
    KeyCommands(p_, c.allow_load);
    const std::vector<W> expected = {c.command, W::kOther, W::kOther, c.command};
    EXPECT_EQ(waits, expected) << int{c.allow_load};
    EXPECT_EQ(p_.keys.CommandWait, W::kOther);
  }
}

TEST_F(KeysTest, ThePromptWaitNamesTheSlotAndQuitPromptsWhileTheyWaitForTheirKey) {
  Start();
  std::vector<KeyState::Prompt> prompts;
  script_.on_feed = [&](int) { prompts.push_back(p_.keys.PromptWait); };
  using P = KeyState::Prompt;
  // Save: a letter the slot prompt ignores, slot 3, the key after the "saved" text; then Esc
  // with N to stay, and Enter.
  Type({Char('s'), Char('x'), Char('3'), Char('x'), kEsc, Char('n'), kEnter});
  KeyCommands(p_, 1);
  const std::vector<P> expected = {P::kNone, P::kSaveSlot, P::kSaveSlot, P::kNone,
                                   P::kNone, P::kQuit,     P::kNone};
  EXPECT_EQ(prompts, expected);
  EXPECT_EQ(p_.keys.PromptWait, P::kNone);
}

TEST_F(KeysTest, LoadOnlyWhereAllowedAndInsertReplaysBehindAZero) {
  Start();
  // C in a choice dialogue: no slot prompt, and the Enter behind it ends the call.
  Type({Char('c'), kEnter});
  EXPECT_EQ(KeyCommands(p_, 0), 0);
  EXPECT_TRUE(script_.keys.empty());
  EXPECT_FALSE(LoggedPart("COMMON 11"));

  // Insert (0, 82) is R: the recorded cell comes back at once. A short blink, as the script
  // ends a run that polls long with nothing to type.
  p_.replay.ReplayDelayCount = 10;
  p_.replay.ReplayWriteIndex = 0;
  p_.input.PointerCursor = {7, 9};
  RecordingAndReplayStep(p_);
  p_.input.PointerCursor = {1, 1};
  Type({{82, true}});
  KeyCommands(p_, 1);
  EXPECT_TRUE(script_.keys.empty());
  EXPECT_EQ(p_.replay.ReplayRunning, 0);
  EXPECT_EQ(p_.input.PointerCursor.row, 7);
  EXPECT_EQ(p_.input.PointerCursor.column, 9);
}

}  // namespace
}  // namespace pp::testing::keys
