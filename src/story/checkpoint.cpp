#include "story/checkpoint.h"

#include <algorithm>

#include "format/file_names.h"
#include "story/saved_game.h"

namespace pp {
namespace {

// perstmp.dat's 80 bytes, or nothing when the file can't be opened or is shorter.
bool ReadCheckpointFile(Program& p, std::array<std::uint8_t, kPersonTableBytes>& persons) {
  platform::DosFiles& files = p.machine.files;
  const platform::DosResult opened = files.Open(kCheckpointName, platform::DosAccess::kRead);
  if (!opened.ok()) return false;
  const platform::DosResult read = files.Read(opened.value, persons);
  files.Close(opened.value);
  return read.ok() && read.value == persons.size();
}

}  // namespace

void WriteCheckpoint(Program& p) {
  StoryState& story = p.story;
  CheckpointState& c = story.Checkpoint;
  const std::span<const std::uint8_t> flags = p.world.FlagTable;
  std::copy_n(flags.begin(), std::min(flags.size(), story.CheckpointFlags.size()),
              story.CheckpointFlags.begin());
  c.PersonsMet = story.PersonsMet;
  c.EpisodeNumber = static_cast<std::uint8_t>(story.EpisodeNumber & 0xFF);
  c.CurrentPerson = story.CurrentPerson;
  c.StoryPicture = p.pictures.StoryPicture;
  c.StoryText = story.StoryText;
  c.StoryPictureX = p.pictures.StoryPictureX;
  c.StoryPictureY = p.pictures.StoryPictureY;
  c.CurrentState = story.CurrentState;
  c.CurrentStep = story.CurrentStep;
  const std::span<const std::uint8_t> persons = p.world.PersonTable;
  c.persons.fill(0);
  std::copy_n(persons.begin(), std::min(persons.size(), c.persons.size()), c.persons.begin());
  // A file that can't be written costs nothing: the checkpoint lives on in memory.
  c.file_written =
      ReplaceFile(p, kCheckpointName, kCheckpointTemporaryName, kCheckpointBackupName, c.persons)
          ? 1
          : 0;
  p.replay.ReplayReadIndex = 0;
  p.replay.ReplayWriteIndex = 0;
}

void RestoreCheckpoint(Program& p) {
  StoryState& story = p.story;
  const CheckpointState& c = story.Checkpoint;
  const std::span<const std::uint8_t> saved_flags = story.CheckpointFlags;
  std::copy_n(saved_flags.begin(), std::min(saved_flags.size(), p.world.FlagTable.size()),
              p.world.FlagTable.begin());
  story.PersonsMet = c.PersonsMet;
  story.EpisodeNumber = c.EpisodeNumber;
  story.CurrentPerson = c.CurrentPerson;
  p.pictures.StoryPicture = static_cast<std::uint8_t>(c.StoryPicture);
  story.StoryText = c.StoryText;
  p.pictures.StoryPictureX = c.StoryPictureX;
  p.pictures.StoryPictureY = c.StoryPictureY;
  // The file is read when this checkpoint wrote it; a file that is gone or short since, or an
  // older one left by a failed write, gives way to the copy in memory.
  std::array<std::uint8_t, kPersonTableBytes> persons{};
  if (c.file_written == 0 || !ReadCheckpointFile(p, persons)) persons = c.persons;
  const std::span<std::uint8_t> table = p.world.PersonTable;
  std::copy_n(persons.begin(), std::min(table.size(), persons.size()), table.begin());
}

}  // namespace pp
