// A disk that refuses, fills or fails part-way: saves keep the old file and say so, the
// checkpoint lives on in memory, and nothing is reported as done that was not done.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/keys_fixture.h"
#include "kit/saved_game.h"
#include "platform/dos_files.h"
#include "platform/faulty_folder.h"

namespace pp::testing::keys {
namespace {

using platform::FaultPlan;

// Pairs a plan with the label that SCOPED_TRACE prints, so a failed check inside a loop tells
// which fault was active.
struct Fault {
  const char* name;
  FaultPlan plan;
};

// This helper and the ones below each set a single field and leave the rest of the plan at its
// defaults, so a test sees one kind of fault at a time.
FaultPlan FailCreate(const char* name) {
  FaultPlan f;
  f.fail_create = {name};
  return f;
}
FaultPlan HalfWrite(const char* name) {
  FaultPlan f;
  f.half_write = {name};
  return f;
}
FaultPlan FailRename(const char* name) {
  FaultPlan f;
  f.fail_rename = {name};
  return f;
}
// The free bytes are a budget that successive writes use up, not a limit on each file.
FaultPlan FullDisk(std::uint64_t free_bytes) {
  FaultPlan f;
  f.free_bytes = free_bytes;
  return f;
}
FaultPlan ReadOnly() {
  FaultPlan f;
  f.read_only = true;
  return f;
}

class FileFaultsTest : public KeysTest {
 protected:
  // Lists the whole save folder, not just the slots, so that a leftover temporary file shows up.
  // Directory iteration has no guaranteed order, hence the sort before callers compare with a
  // fixed list.
  std::vector<std::string> SaveFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folders_.save())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST(FaultPlanTest, EachFaultFailsItsOwnCallAsDosWould) {
  TempFolders folders("pp-fault-plan");
  platform::Clock clock;
  platform::DosFiles files(clock, folders.data(), folders.save());
  const std::vector<std::uint8_t> ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // Gives the bytes DOS says it wrote, or -1 when the create or the write reports an error. A
  // short write is no error and so comes back as a smaller count. The handle is closed before the
  // write's result is judged, so a failed write does not leak it.
  const auto write_count = [&](const char* name) {
    const platform::DosResult created = files.Create(name);
    if (!created.ok()) return -1;
    const platform::DosResult written = files.Write(created.value, ten);
    files.Close(created.value);
    return written.ok() ? int{written.value} : -1;
  };
  // Written before any fault is set; the open, rename and read-only checks below need this file to
  // exist with its 10 bytes.
  ASSERT_EQ(write_count("old.dat"), 10);

  platform::InjectFaults(files).SetPlan(HalfWrite("HALF.DAT"));
  EXPECT_EQ(write_count("half.dat"), 5) << "names match whatever their case";
  EXPECT_EQ(write_count("whole.dat"), 10);
  // Of the 14 free bytes a.dat takes 10, b.dat gets the remaining 4 of its 10, and c.dat is
  // created but stays empty.
  platform::InjectFaults(files).SetPlan(FullDisk(14));
  EXPECT_EQ(write_count("a.dat"), 10);
  EXPECT_EQ(write_count("b.dat"), 4) << "a full disk cuts the write short without an error";
  EXPECT_EQ(write_count("c.dat"), 0);
  EXPECT_EQ(std::filesystem::file_size(folders.save() / "b.dat"), 4u);

  platform::InjectFaults(files).SetPlan(FailCreate("new.dat"));
  EXPECT_EQ(files.Create("new.dat").error, platform::kDosAccessDenied);
  EXPECT_FALSE(std::filesystem::exists(folders.save() / "new.dat"));
  FaultPlan open_fault;
  open_fault.fail_open = {"old.dat"};
  platform::InjectFaults(files).SetPlan(open_fault);
  EXPECT_EQ(files.Open("old.dat", platform::DosAccess::kRead).error, platform::kDosAccessDenied);
  // The plan's name counts at either end of a rename: old.dat is refused as source and as target,
  // while a.dat to moved.dat goes through.
  platform::InjectFaults(files).SetPlan(FailRename("old.dat"));
  EXPECT_EQ(files.Rename("old.dat", "moved.dat").error, platform::kDosAccessDenied);
  EXPECT_EQ(files.Rename("a.dat", "old.dat").error, platform::kDosAccessDenied);
  EXPECT_TRUE(files.Rename("a.dat", "moved.dat").ok());

  platform::InjectFaults(files).SetPlan(ReadOnly());
  EXPECT_EQ(files.Create("any.dat").error, platform::kDosAccessDenied);
  EXPECT_EQ(files.Open("old.dat", platform::DosAccess::kReadWrite).error,
            platform::kDosAccessDenied);
  EXPECT_EQ(files.Rename("old.dat", "new.dat").error, platform::kDosAccessDenied);
  EXPECT_EQ(files.Delete("old.dat").error, platform::kDosAccessDenied);
  const platform::DosResult read_only = files.Open("old.dat", platform::DosAccess::kRead);
  ASSERT_TRUE(read_only.ok()) << "reading stays allowed";
  files.Close(read_only.value);
  // The full size shows that none of the refused calls above touched the file.
  EXPECT_EQ(std::filesystem::file_size(folders.save() / "old.dat"), 10u);

  // An empty plan lifts every fault, the used-up disk space included: c.dat, left empty earlier,
  // now takes all 10 bytes.
  platform::InjectFaults(files).SetPlan({});
  EXPECT_EQ(write_count("c.dat"), 10);
}

// Every way the disk can fail a save: the create, half the bytes, a full disk, the renames that
// put the new file in place (either the first or the second try), a write-protected folder.
const std::vector<Fault>& SaveFaults() {
  // A rename fault matches either end, so "skar3" stops a rename from or to the slot's name, while
  // "skar3.tmp" stops one that involves the new file. The 100 free bytes are fewer than the 348 of
  // the old save in the test below, so the write begins but cannot finish.
  static const std::vector<Fault> faults = {
      {"create fails", FailCreate("skar3.tmp")},
      {"write fails half-way", HalfWrite("skar3.tmp")},
      {"disk full", FullDisk(100)},
      {"disk full at the first byte", FullDisk(0)},
      {"rename of the slot fails", FailRename("skar3")},
      {"rename of the new file fails", FailRename("skar3.tmp")},
      {"read-only save folder", ReadOnly()},
  };
  return faults;
}

TEST_F(FileFaultsTest, AFailedSaveKeepsThePreviousSaveWholeAndShowsTheDiskError) {
  // The content need not be a playable game; it only has to be recognisable when read back.
  const story::Bytes old(348, 0x5A);
  for (const Fault& fault : SaveFaults()) {
    SCOPED_TRACE(fault.name);
    Start();
    WriteSaved("skar3", old);
    Wander();
    // Cleared after the setup, so that the log checks below see only what the save itself shows.
    log_.clear();
    // Set only once the old save is in place, or the fault would hit the setup instead of the save
    // under test.
    platform::InjectFaults(machine_.files).SetPlan(fault.plan);
    Type({Char('s'), Char('3'), Char('x'), kEnter});
    EXPECT_EQ(KeyCommands(p_, 1), 0);
    // Lifted before the next round, whose Start() and WriteSaved() need a working disk.
    platform::InjectFaults(machine_.files).SetPlan({});
    EXPECT_EQ(ReadSaved("skar3"), old);
    EXPECT_TRUE(LoggedPart("DISK ERROR"));
    EXPECT_FALSE(Logged("COMMON 10")) << "the save is not reported as done";
    // Looking at the last entry checks the order too: the text must return after the disk error,
    // not before it.
    EXPECT_EQ(log_.back(), "E0T4") << "the story text comes back";
    EXPECT_TRUE(script_.keys.empty());
    EXPECT_EQ(SaveFolder(), (std::vector<std::string>{"perstmp.dat", "skar3"}))
        << "nothing half-written is left behind";
  }
}

TEST_F(FileFaultsTest, ALoadThatCannotOpenTheSlotChangesNothingAndIsNotReportedAsDone) {
  Start();
  // A well-formed game, so the refused open is the only thing that can stop the load.
  kit::SavedGame g;
  g.CurrentPerson = 2;
  g.StoryText = 3;
  WriteSaved("skar4", kit::WriteSavedGame(g));
  Wander();
  const Position before = Now();
  FaultPlan fault;
  fault.fail_open = {"skar4"};
  platform::InjectFaults(machine_.files).SetPlan(fault);
  Type({Char('c'), Char('4'), Char('x'), kEnter});
  EXPECT_EQ(KeyCommands(p_, 1), 0);
  EXPECT_EQ(Now(), before);
  EXPECT_TRUE(LoggedPart("DISK ERROR"));
  EXPECT_FALSE(Logged("COMMON 10"));
}

// Again and Replay go back to a checkpoint whose file could not be written; with no key left to
// give, a disk-error prompt waiting for perstmp.dat would end the run.
TEST_F(FileFaultsTest, AFailedCheckpointWriteLeavesAgainAndReplayWorking) {
  const std::vector<Fault> faults = {
      {"create fails", FailCreate("perstmp.tmp")},
      {"write fails half-way", HalfWrite("perstmp.tmp")},
      {"disk full", FullDisk(0)},
      {"rename fails", FailRename("perstmp.dat")},
      {"read-only save folder", ReadOnly()},
  };
  for (const Fault& fault : faults) {
    for (const char command : {'a', 'r'}) {
      SCOPED_TRACE(std::string(fault.name) + ", " + command);
      // The file holds the start's persons; the checkpoint that fails to replace it, others.
      Start();
      p_.replay.ReplayDelayCount = 10;
      const story::Bytes start_file = ReadSaved("perstmp.dat");
      Wander();
      // The fault stays in force through the Again or Replay below, so neither can succeed by
      // writing the file late.
      platform::InjectFaults(machine_.files).SetPlan(fault.plan);
      WriteCheckpoint(p_);
      // Taken before the Enter below, as this is the position both commands must return to.
      const Position checkpoint = Now();
      EXPECT_EQ(ReadSaved("perstmp.dat"), start_file) << "the last good file stands";
      Type({kEnter});
      KeyCommands(p_, 1);
      // Replay needs a recorded move; without one the rest of the round would prove nothing.
      ASSERT_EQ(p_.replay.ReplayWriteIndex, 2);
      // Spoils the live persons, a flag and the current person, so the checkpoint cannot match by
      // chance. The file still holds the start's persons, so only the copy in memory can bring the
      // right ones back.
      std::fill(p_.world.PersonTable.begin(), p_.world.PersonTable.end(), 0x44);
      p_.world.FlagTable[3] = 0;
      p_.story.CurrentPerson = 1;
      log_.clear();
      if (command == 'a') {
        Type({Char('a'), kEnter});
      } else {
        Type({Char('r')});
      }
      EXPECT_NO_THROW(KeyCommands(p_, 1));
      EXPECT_EQ(Now(), checkpoint);
      EXPECT_EQ(p_.replay.ReplayRunning, 0);
      EXPECT_FALSE(LoggedPart("DISK ERROR"));
      platform::InjectFaults(machine_.files).SetPlan({});
    }
  }
}

// A player whose saves sit on a write-protected disk can still load one and start it again.
TEST_F(FileFaultsTest, ALoadFromAReadOnlyFolderBecomesTheCheckpointInMemory) {
  Start();
  kit::SavedGame g;
  g.CurrentPerson = 2;
  g.PersonsMet = 1;
  g.StoryText = 5;
  g.FlagTable[30] = 6;
  g.PersonTable[1] = {10, 1, 2, 0};
  // The slot has to be written before the folder turns read-only.
  WriteSaved("skar6", kit::WriteSavedGame(g));
  platform::InjectFaults(machine_.files).SetPlan(ReadOnly());
  Type({Char('c'), Char('6'), Char('x'), kEnter});
  EXPECT_EQ(KeyCommands(p_, 1), 0);
  EXPECT_TRUE(Logged("COMMON 10"));
  const Position loaded = Now();
  // Makes sure that the position kept for comparison is the loaded one, with its text 5, and not
  // the one from before the load.
  ASSERT_EQ(loaded.text, 5);
  // The load succeeded although its checkpoint never reached the disk, so the restart below has to
  // use memory.
  EXPECT_EQ(p_.story.Checkpoint.file_written, 0);
  p_.world.FlagTable[30] = 0;
  // Index 6 is 4 * 1 + 2, the third byte of person 2's four-byte record: the loaded 2 becomes 7,
  // and the restart must undo it along with the cleared flag.
  p_.world.PersonTable[6] = 7;
  // A capital letter here, where the test above types a small one: Again answers to both.
  Type({Char('A'), kEnter});
  EXPECT_NO_THROW(KeyCommands(p_, 1));
  EXPECT_EQ(Now(), loaded);
  EXPECT_EQ(p_.story.CurrentState, 11);
}

}  // namespace
}  // namespace pp::testing::keys
