/*
 * Turns the play position into a fixed-size byte image and back, and keeps it in slot files.
 * SaveGame captures a SavedGameRecord, serialises it and hands the bytes to ReplaceFile. LoadGame
 * goes the other way: it reads the file, parses it, tests it with PlayPositionSensible and applies
 * it last, so a file that is turned away leaves the play position untouched. One TransferSavedGame
 * call drives both FieldWriter and FieldReader, which keeps the field order the same in both
 * directions.
 */
#include "story/saved_game.h"

#include <algorithm>

#include "format/file_names.h"
#include "format/story_numbers.h"
#include "format/text_file.h"
#include "interaction/disk_error.h"
#include "interaction/input.h"
#include "pictures/animation_record.h"
#include "program/world_records.h"
#include "story/checkpoint.h"
#include "story/episode.h"

namespace pp {
namespace {

constexpr std::uint8_t kEscKey = 27;

// Little-endian fields into a fixed array.
class FieldWriter {
 public:
  explicit FieldWriter(std::span<std::uint8_t> bytes) : bytes_(bytes) {}
  void U8(const std::uint8_t& v) { Put(v); }
  void U16(const std::uint16_t& v) {
    Put(static_cast<std::uint8_t>(v & 0xFF));
    Put(static_cast<std::uint8_t>(v >> 8));
  }

 private:
  void Put(std::uint8_t v) {
    // Bytes beyond the end of the span are dropped, so a write never leaves the array.
    if (at_ < bytes_.size()) bytes_[at_++] = v;
  }
  std::span<std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// Little-endian fields out of a fixed array.
class FieldReader {
 public:
  explicit FieldReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  void U8(std::uint8_t& v) { v = Next(); }
  void U16(std::uint16_t& v) {
    // The low byte is read in a statement of its own because C++ does not fix the order in which
    // the two sides of | are evaluated. Bytes 0x34, 0x12 give 0x1234.
    const std::uint8_t lo = Next();
    v = static_cast<std::uint16_t>(lo | Next() << 8);
  }

 private:
  // Past the end the reader yields 0 and stays where it is.
  std::uint8_t Next() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

template <std::size_t N>
void CopyInto(std::span<const std::uint8_t> from, std::array<std::uint8_t, N>& to) {
  // The smaller of the two sizes limits the copy; if the table is shorter, the rest of the array
  // keeps what it held.
  std::copy_n(from.begin(), std::min(from.size(), N), to.begin());
}

template <std::size_t N>
void CopyOut(const std::array<std::uint8_t, N>& from, std::span<std::uint8_t> to) {
  std::copy_n(from.begin(), std::min(to.size(), N), to.begin());
}

// Here person counts from 0, as an index into the raw table, while PersonField counts from 1.
bool PersonRecordSensible(std::span<const std::uint8_t> persons, std::size_t person) {
  const std::uint8_t first_state = persons[person * kPersonRecordBytes + kPersonFirstState];
  const std::uint8_t step = persons[person * kPersonRecordBytes + kPersonStep];
  // Step 0 names no state; 99 ends the episode at the next command.
  if (step == 0 || step == kStepEnd) return true;
  // Step 1 is the first state itself, hence the - 1. With 110 states, first state 100 and step 10
  // give 109, the last one; step 11 gives 110 and is refused.
  return StateInTable(first_state + step - 1);
}

}  // namespace

// CurrentStep and CurrentState are not captured: RefreshCurrentPerson derives them from
// CurrentPerson and PersonTable.
SavedGameRecord CapturePlayPosition(const Program& p) {
  SavedGameRecord r;
  r.StoryPicture = p.pictures.StoryPicture;
  r.StoryPictureX = p.pictures.StoryPictureX;
  r.StoryPictureY = p.pictures.StoryPictureY;
  r.StoryText = p.story.StoryText;
  CopyInto(p.world.FlagTable, r.FlagTable);
  r.PersonsMet = p.story.PersonsMet;
  r.EpisodeNumber = p.story.EpisodeNumber;
  r.CurrentPerson = p.story.CurrentPerson;
  CopyInto(p.world.PersonTable, r.PersonTable);
  return r;
}

// Expects a record that is known to be sensible, as it tests nothing itself. CurrentStep,
// CurrentState and the episode's other tables stay as they were; ReloadEpisode with keepPersons 1
// loads those tables without overwriting the persons put back here.
void ApplyPlayPosition(Program& p, const SavedGameRecord& r) {
  // PlayPositionSensible keeps the picture number within a byte.
  p.pictures.StoryPicture = static_cast<std::uint8_t>(r.StoryPicture);
  p.pictures.StoryPictureX = r.StoryPictureX;
  p.pictures.StoryPictureY = r.StoryPictureY;
  p.story.StoryText = r.StoryText;
  CopyOut(r.FlagTable, p.world.FlagTable);
  p.story.PersonsMet = r.PersonsMet;
  p.story.EpisodeNumber = r.EpisodeNumber;
  p.story.CurrentPerson = r.CurrentPerson;
  CopyOut(r.PersonTable, p.world.PersonTable);
}

std::array<std::uint8_t, kSavedGameBytes> SavedGameBytes(const SavedGameRecord& r) {
  std::array<std::uint8_t, kSavedGameBytes> bytes{};
  FieldWriter writer(bytes);
  TransferSavedGame(writer, r);
  return bytes;
}

SavedGameRecord ParseSavedGame(std::span<const std::uint8_t, kSavedGameBytes> bytes) {
  SavedGameRecord r;
  FieldReader reader(bytes);
  TransferSavedGame(reader, r);
  return r;
}

bool PlayPositionSensible(Program& p, const SavedGameRecord& r) {
  // CurrentPerson 0 is allowed and means that no person is current.
  if (r.CurrentPerson > kPersonCount || r.PersonsMet > 1) return false;
  if (r.StoryPicture > kLastAnimation || r.StoryText > kLastStoryText) return false;
  for (std::size_t person = 0; person < static_cast<std::size_t>(kPersonCount); ++person) {
    if (!PersonRecordSensible(r.PersonTable, person)) return false;
  }
  // Last, as it is the only test that opens files.
  return r.EpisodeNumber <= kLastEpisode && EpisodeFilesPresent(p, r.EpisodeNumber);
}

bool ReplaceFile(Program& p, std::string_view name, std::string_view temporary,
                 std::string_view backup, std::span<const std::uint8_t> bytes) {
  platform::DosFiles& files = p.machine.files;
  const platform::DosResult created = files.Create(temporary);
  if (!created.ok()) return false;
  const platform::DosResult written = files.Write(created.value, bytes);
  // The file is closed even after a failed write, so the handle is given back before the temporary
  // is deleted.
  const platform::DosResult closed = files.Close(created.value);
  // DOS reports a full disk as a short count without an error, so the count has to be compared as
  // well.
  if (!written.ok() || written.value != bytes.size() || !closed.ok()) {
    files.Delete(temporary);
    return false;
  }
  // This succeeds at once when the slot has no file yet.
  if (files.Rename(temporary, name).ok()) return true;
  // DOS renames over no file: the old one steps aside first and comes back if the new one can't
  // take its place.
  files.Delete(backup);
  // If the old file can't be moved it still has its own name, so removing the temporary is all
  // there is to undo.
  if (!files.Rename(name, backup).ok()) {
    files.Delete(temporary);
    return false;
  }
  // Until this rename succeeds the old game exists under the backup name, which is why the backup
  // is deleted only afterwards.
  if (files.Rename(temporary, name).ok()) {
    files.Delete(backup);
    return true;
  }
  files.Rename(backup, name);
  files.Delete(temporary);
  return false;
}

SlotOutcome SaveGame(Program& p) {
  const std::uint8_t k = ReadSlotDigit(p, KeyState::Prompt::kSaveSlot);
  if (k == kEscKey) return SlotOutcome::kAbandoned;
  // The character is passed as its code less 32: '3' is 51 and goes in as 19.
  p.display.Driver.DrawChar(p, static_cast<std::uint16_t>(k - 32));
  char name[] = "skar0";
  char temporary[] = "skar0.tmp";
  char backup[] = "skar0.bak";
  // The three names share their first five characters, so one index places the digit in each: slot
  // 7 gives skar7, skar7.tmp and skar7.bak.
  name[kSavedGameName.digit] = temporary[kSavedGameName.digit] = backup[kSavedGameName.digit] =
      static_cast<char>(k);
  const std::array<std::uint8_t, kSavedGameBytes> bytes = SavedGameBytes(CapturePlayPosition(p));
  if (!ReplaceFile(p, name, temporary, backup, bytes)) {
    ShowDiskError(p);
    return SlotOutcome::kFailed;
  }
  p.display.Driver.ClearTextWindow(p);
  return SlotOutcome::kDone;
}

SlotOutcome LoadGame(Program& p) {
  const std::uint8_t k = ReadSlotDigit(p, KeyState::Prompt::kLoadSlot);
  if (k == kEscKey) return SlotOutcome::kAbandoned;
  p.display.Driver.DrawChar(p, static_cast<std::uint16_t>(k - 32));
  char name[] = "skar0";
  name[kSavedGameName.digit] = static_cast<char>(k);
  platform::DosFiles& files = p.machine.files;
  const platform::DosResult opened = files.Open(name, platform::DosAccess::kRead);
  if (!opened.ok()) {
    ShowDiskError(p);
    return SlotOutcome::kFailed;
  }
  // One byte more than a saved game, to tell a longer file from one of the right length.
  std::array<std::uint8_t, kSavedGameBytes + 1> bytes{};
  // A file of 348 bytes reads as 348 and a longer one as 349, so the single comparison below turns
  // away both short and long files.
  const platform::DosResult read = files.Read(opened.value, bytes);
  // Closed before the result is looked at, so the error returns below hold no open handle.
  files.Close(opened.value);
  if (!read.ok() || read.value != kSavedGameBytes) {
    ShowDiskError(p);
    return SlotOutcome::kFailed;
  }
  const SavedGameRecord r =
      ParseSavedGame(std::span<const std::uint8_t, kSavedGameBytes>(bytes.data(), kSavedGameBytes));
  if (!PlayPositionSensible(p, r)) {
    ShowDiskError(p);
    return SlotOutcome::kFailed;
  }
  ApplyPlayPosition(p, r);
  p.display.Driver.ClearTextWindow(p);
  return SlotOutcome::kDone;
}

}  // namespace pp
