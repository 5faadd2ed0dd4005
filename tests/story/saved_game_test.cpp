// Saved games in ten slots and the checkpoint file, through the save and load key commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kit/saved_game.h"
#include "support/keys_fixture.h"

namespace pp::testing::keys {
namespace {

// Narrows the int fields of the recorded play position to the widths of the saved-game record, so
// that the kit can write the file the game is expected to produce. The flags are copied whole, so
// FlagTable must be at least as long as q.flags.
kit::SavedGame AsSavedGame(const Position& q) {
  kit::SavedGame g;
  g.StoryPicture = static_cast<std::uint16_t>(q.picture);
  g.StoryPictureX = static_cast<std::uint16_t>(q.picture_x);
  g.StoryPictureY = static_cast<std::uint16_t>(q.picture_y);
  g.StoryText = static_cast<std::uint16_t>(q.text);
  std::copy(q.flags.begin(), q.flags.end(), g.FlagTable.begin());
  g.PersonsMet = static_cast<std::uint8_t>(q.persons_met);
  g.EpisodeNumber = static_cast<std::uint16_t>(q.episode);
  g.CurrentPerson = static_cast<std::uint8_t>(q.person);
  // The position keeps the persons as one flat run of bytes, four to a person: person 3, at index
  // 2, takes bytes 8 to 11.
  for (int i = 0; i < kPersonCount; ++i) {
    g.PersonTable[i] = {q.persons[4 * i], q.persons[4 * i + 1], q.persons[4 * i + 2],
                        q.persons[4 * i + 3]};
  }
  return g;
}

// A directory iterator promises no order, so the names are sorted before they are compared.
// Comparing the whole list also shows up temporary files left behind.
std::vector<std::string> SaveFolder(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(KeysTest, SaveToSlot3AndLoadItBackGivesThePlayPosition) {
  Start();
  // The slot already holds a file of other bytes, so the save has to replace it and not merely
  // create one.
  WriteSaved("skar3", story::Bytes(348, 0xEE));
  Wander();
  const Position saved = Now();
  // Four keys serve one call: the command, the slot digit, one key for text 10, and the Enter that
  // ends KeyCommands.
  Type({Char('s'), Char('3'), Char('x'), kEnter});
  EXPECT_EQ(KeyCommands(p_, 1), 0);
  EXPECT_EQ(ReadSaved("skar3"), kit::WriteSavedGame(AsSavedGame(saved)));
  // The prompt with the digit behind it, text 10 and its key, then the story text again.
  EXPECT_EQ(log_, (std::vector<std::string>{"#clear", "COMMON 113", "#clear", "#clear", "COMMON 10",
                                            "#clear", "E0T4"}));
  EXPECT_EQ(SaveFolder(folders_.root / "save"), (std::vector<std::string>{"perstmp.dat", "skar3"}));

  // Elsewhere in the story, the load brings the position back and makes it the checkpoint.
  p_.world.FlagTable[3] = 0;
  p_.world.FlagTable[7] = 1;
  // Byte 2 is person 1's step, as a person's step is the third of the four bytes.
  p_.world.PersonTable[2] = 5;
  p_.story.CurrentPerson = 1;
  p_.story.StoryText = 0;
  p_.pictures.StoryPicture = 1;
  // A load that left the log alone would end with the index at 10 after the confirm, not at the 2
  // expected below.
  p_.replay.ReplayWriteIndex = 8;
  log_.clear();
  Type({Char('C'), Char('3'), Char('x'), kEnter});
  EXPECT_EQ(KeyCommands(p_, 1), 0);
  EXPECT_EQ(Now(), saved);
  // Step and state are not part of Position, so they are checked apart. The state is the person's
  // first state plus the step less one: 12 at step 3 means a first state of 10.
  EXPECT_EQ(p_.story.CurrentStep, 3);
  EXPECT_EQ(p_.story.CurrentState, 12);
  EXPECT_EQ(p_.replay.ReplayWriteIndex, 2) << "the log holds only the confirm after the load";
  EXPECT_EQ(log_, (std::vector<std::string>{"#clear", "COMMON 113", "#clear", "#clear", "COMMON 10",
                                            "#clear", "#window", "#draw 8,144 16x8", "E0T4",
                                            "#draw 40,24 24x8"}));
  // Clearing the flag again gives the restore something to undo. Without a change the check would
  // pass even if RestoreCheckpoint did nothing.
  p_.world.FlagTable[3] = 0;
  RestoreCheckpoint(p_);
  EXPECT_EQ(Now(), saved);
}

TEST_F(KeysTest, LoadingAGameOfAnotherEpisodeReloadsItKeepingTheSavedPersons) {
  Start();
  kit::SavedGame g;
  g.EpisodeNumber = 1;
  g.StoryText = 2;
  g.PersonsMet = 1;
  g.CurrentPerson = 3;
  g.FlagTable[21] = 4;
  g.PersonTable[2] = {60, 1, 4, 0};
  WriteSaved("skar5", kit::WriteSavedGame(g));
  Type({Char('c'), Char('5'), Char('x'), kEnter});
  // A load that changes the episode returns 1, where the load within the episode above returned 0.
  EXPECT_EQ(KeyCommands(p_, 1), 1);
  EXPECT_EQ(Now(), (Position{{g.FlagTable.begin(), g.FlagTable.end()},
                             kit::WriteCheckpointFile(g.PersonTable),
                             1,
                             1,
                             3,
                             0,
                             0,
                             0,
                             2}));
  // Person 3 starts at state 60 and is at step 4, so the state is 60 + 4 - 1 = 63.
  EXPECT_EQ(p_.story.CurrentState, 63);
  // Episode 1's opening text comes with its load, then its story text 2 over it.
  EXPECT_TRUE(Logged("COMMON 2"));
  EXPECT_EQ(log_.back(), "E1T2");
  // The confirm that ended the call is not acted on, so it is not recorded either.
  EXPECT_EQ(p_.replay.ReplayWriteIndex, 0);
  EXPECT_EQ(p_.replay.ChoiceRecorded, 0);
  EXPECT_EQ(p_.story.Checkpoint.EpisodeNumber, 1);
}

// After Esc both commands still show text 10 and take its key, so the script needs the x even
// though no slot was chosen. The last log entry differs because a load goes on drawing after the
// story text.
TEST_F(KeysTest, EscAtTheSlotPromptTouchesNothing) {
  for (const char command : {'s', 'c'}) {
    SCOPED_TRACE(command);
    Start();
    Wander();
    const Position before = Now();
    Type({Char(command), kEsc, Char('x'), kEnter});
    EXPECT_EQ(KeyCommands(p_, 1), 0);
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(SaveFolder(folders_.root / "save"), (std::vector<std::string>{"perstmp.dat"}));
    EXPECT_TRUE(Logged("COMMON 11")) << "no digit drawn behind the prompt";
    EXPECT_TRUE(Logged("COMMON 10"));
    EXPECT_EQ(log_.back(), command == 's' ? "E0T4" : "#draw 40,24 24x8");
    EXPECT_TRUE(script_.keys.empty());
  }
}

TEST_F(KeysTest, WithNoStoryTextASaveEndsOnTheEpisodesOpeningText) {
  Start();
  // As after an episode change, in episode 1, whose opening text is common text 2.
  p_.story.EpisodeNumber = 1;
  // Story text 0 means there is none to show again, so the command falls back on the opening text.
  // Esc at the prompt keeps the test from writing a slot.
  p_.story.StoryText = 0;
  Type({Char('s'), kEsc, Char('x'), kEnter});
  KeyCommands(p_, 1);
  EXPECT_EQ(log_.back(), "COMMON 2");
}

TEST_F(KeysTest, ALoadWithoutAPlayableSlotLeavesThePositionAsItWas) {
  struct Case {
    const char* name;
    std::function<void(kit::SavedGame&)> change;
    // These defaults describe a file of the right size that must be refused, so most cases need
    // only a name and one change.
    std::size_t bytes = 348;
    bool loads = false;
  };
  // Person 20, picture 61, text 112 and state 109 are the highest values accepted. The refused
  // cases go one past a limit, so a check that is off by one fails either here or there.
  const auto sensible = [](kit::SavedGame& g) {
    g.CurrentPerson = 20;
    g.StoryPicture = 61;
    g.StoryText = 112;
    // The state is 100 + 10 - 1 = 109. The case that raises the step to 11 reaches 110.
    g.PersonTable[19] = {100, 1, 10, 0};  // state 109
    g.PersonTable[18] = {200, 1, 99, 0};  // the episode's end
  };
  // Each refused case with a file spoils one thing in the sensible game. Episode 256 has a low
  // byte of 0, so it would slip through if the number were cut to a byte before the check.
  const std::vector<Case> cases = {
      {"sensible", sensible, 348, true},
      {"no file", nullptr, 0},
      {"short", sensible, 347},
      {"long", sensible, 349},
      {"episode without files", [&](kit::SavedGame& g) { sensible(g), g.EpisodeNumber = 2; }},
      {"episode beyond the digits", [&](kit::SavedGame& g) { sensible(g), g.EpisodeNumber = 7; }},
      {"episode 256", [&](kit::SavedGame& g) { sensible(g), g.EpisodeNumber = 256; }},
      {"person 21", [&](kit::SavedGame& g) { sensible(g), g.CurrentPerson = 21; }},
      {"persons met 2", [&](kit::SavedGame& g) { sensible(g), g.PersonsMet = 2; }},
      {"state 110", [&](kit::SavedGame& g) { sensible(g), g.PersonTable[19].step = 11; }},
      {"picture 62", [&](kit::SavedGame& g) { sensible(g), g.StoryPicture = 62; }},
      {"text 113", [&](kit::SavedGame& g) { sensible(g), g.StoryText = 113; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    Wander();
    const Position before = Now();
    // An earlier case may have left its file in the slot, and the case without a file must find
    // none. Removing a file that is not there is no error.
    std::filesystem::remove(SavePath("skar7"));
    if (c.change) {
      kit::SavedGame g;
      c.change(g);
      story::Bytes file = kit::WriteSavedGame(g);
      // Cuts or pads the valid file to the wanted size: 347 loses the last byte, 349 gains a zero.
      file.resize(c.bytes, 0);
      WriteSaved("skar7", file);
    }
    // Without a file the disk-error prompt takes the key after the digit.
    Type({Char('c'), Char('7'), Char('x'), kEnter});
    EXPECT_EQ(KeyCommands(p_, 1), 0);
    EXPECT_TRUE(script_.keys.empty());
    if (c.loads) {
      EXPECT_EQ(p_.story.CurrentPerson, 20);
      EXPECT_TRUE(Logged("COMMON 10"));
      continue;
    }
    EXPECT_EQ(Now(), before);
    EXPECT_TRUE(LoggedPart("DISK ERROR"));
    EXPECT_FALSE(Logged("COMMON 10"));
  }
}

TEST_F(KeysTest, ASaveThatFailsKeepsTheOldFile) {
  const story::Bytes old(348, 0x5A);
  // In the way of the new file's temporary name, or of the old file's stepping aside.
  for (const char* obstacle : {"skar3.tmp", "skar3.bak"}) {
    SCOPED_TRACE(obstacle);
    Start();
    WriteSaved("skar3", old);
    // A directory under that name blocks the file operation that needs it, which makes the save
    // fail without touching permissions.
    std::filesystem::create_directory(SavePath(obstacle));
    Wander();
    Type({Char('S'), Char('3'), Char('x'), kEnter});
    KeyCommands(p_, 1);
    EXPECT_EQ(ReadSaved("skar3"), old);
    EXPECT_TRUE(LoggedPart("DISK ERROR"));
    EXPECT_FALSE(Logged("COMMON 10")) << "a failed save is not reported as saved";
    EXPECT_EQ(log_.back(), "E0T4");
    EXPECT_TRUE(script_.keys.empty());
    // The obstacle goes first so that the listing can be exact. It then shows that the failed save
    // left neither a temporary file nor a set-aside copy.
    std::filesystem::remove(SavePath(obstacle));
    EXPECT_EQ(SaveFolder(folders_.root / "save"),
              (std::vector<std::string>{"perstmp.dat", "skar3"}));
  }
}

TEST_F(KeysTest, TheCheckpointFileHoldsThePersonTable) {
  Start();
  Wander();
  WriteCheckpoint(p_);
  kit::PersonTable persons;
  // Persons are numbered from 1 while the table is indexed from 0.
  for (int i = 0; i < kPersonCount; ++i) persons[i] = story::StoryTest::Person(i + 1);
  EXPECT_EQ(ReadSaved("perstmp.dat"), kit::WriteCheckpointFile(persons));
}

TEST_F(KeysTest, ACheckpointFileLostOrNeverWrittenGivesWayToTheCopyInMemory) {
  struct Case {
    const char* name;
    std::function<void()> before_write, after_write;
  };
  const std::vector<Case> cases = {
      {"removed", nullptr, [this] { std::filesystem::remove(SavePath("perstmp.dat")); }},
      {"cut short", nullptr, [this] { WriteSaved("perstmp.dat", story::Bytes(79, 0x33)); }},
      // The write fails, and the file left from the last checkpoint holds other persons.
      {"not written", [this] { std::filesystem::create_directory(SavePath("perstmp.tmp")); },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    Wander();
    // A case without a hook holds an empty function, and calling one would throw.
    if (c.before_write) c.before_write();
    WriteCheckpoint(p_);
    if (c.after_write) c.after_write();
    const Position checkpoint = Now();
    // Every person byte is overwritten, so the right persons can come back only from the
    // checkpoint and not from what was still in the table.
    std::fill(p_.world.PersonTable.begin(), p_.world.PersonTable.end(), 0x44);
    p_.world.FlagTable[3] = 0;
    // With no keys to give, a disk-error prompt would end the run.
    RestoreCheckpoint(p_);
    EXPECT_EQ(Now(), checkpoint);
    EXPECT_FALSE(LoggedPart("DISK ERROR"));
    std::filesystem::remove(SavePath("perstmp.tmp"));
  }
}

TEST_F(KeysTest, TheCheckpointKeepsTheEpisodesLowByteAndEmptiesTheLog) {
  Start();
  // 257 is 256 + 1, so its low byte is 1, the episode expected after the restore.
  p_.story.EpisodeNumber = 257;
  p_.replay.ReplayWriteIndex = 10;
  p_.replay.ReplayReadIndex = 4;
  WriteCheckpoint(p_);
  EXPECT_EQ(p_.replay.ReplayWriteIndex, 0);
  EXPECT_EQ(p_.replay.ReplayReadIndex, 0);
  RestoreCheckpoint(p_);
  EXPECT_EQ(p_.story.EpisodeNumber, 1);
}

}  // namespace
}  // namespace pp::testing::keys
