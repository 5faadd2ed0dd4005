/*
 * Moves the story on to its next episode and brings in that episode's data. EndOfEpisodeTest looks
 * for a person whose step ends the episode, advances EpisodeNumber and calls ReloadEpisode, which
 * runs LoadEpisode and then LoadWorld. The loads take the episode from p.story.EpisodeNumber, so
 * it must be set before they run.
 */
#include "story/episode.h"

#include <array>

#include "format/file_names.h"
#include "format/story_numbers.h"
#include "interaction/text.h"
#include "music/music_player.h"
#include "pictures/episode_screens.h"
#include "pictures/finish_story.h"
#include "pictures/picture_bank.h"
#include "program/world_records.h"
#include "story/world.h"

namespace pp {
bool EpisodeFilesPresent(Program& p, std::uint16_t episode) {
  for (const NumberedName& file : kEpisodeFileNames) {
    const auto name = file.With(episode);
    const platform::DosResult opened =
        p.machine.files.Open(name.data(), platform::DosAccess::kRead);
    if (!opened.ok()) return false;
    p.machine.files.Close(opened.value);
  }
  return true;
}

void LoadEpisode(Program& p) {
  const bool music_was_on = p.music.MusicEnabled == 1;
  MusicOff(p);
  ShowPresentation(p);
  ShowText(p, static_cast<std::uint16_t>(p.story.EpisodeNumber + 1));
  LoadEpisodeTexts(p);
  auto bank = kGameBankName.With(0);
  LoadPictureBank(p, bank.data());
  LoadTune(p);
  // MusicOff above has cleared the old setting, hence the copy taken first. Episode 0 turns the
  // music on even if it was off.
  if (music_was_on || p.story.EpisodeNumber == 0) MusicOn(p);
}

void ReloadEpisode(Program& p, std::uint8_t keepPersons) {
  LoadEpisode(p);
  LoadWorld(p, keepPersons);
}

std::uint8_t EndOfEpisodeTest(Program& p) {
  bool over = false;
  for (int person = 1; person <= kPersonCount && !over; ++person) {
    over = PersonField(p, person, kPersonStep) == kStepEnd;
  }
  if (!over) return 0;
  const auto next = static_cast<std::uint16_t>(p.story.EpisodeNumber + 1);
  // An episode whose files are missing could never be loaded: the disk-error prompt would ask for
  // ever. The story ends instead, as it does on its last picture.
  if (!EpisodeFilesPresent(p, next)) FinishStory(p);
  p.story.EpisodeNumber = next;
  // With keepPersons 0 the new file's persons replace the old ones, so the step 99 that ended the
  // last episode does not end this one too.
  ReloadEpisode(p, 0);
  p.pictures.StoryPictureX = 0;
  p.pictures.StoryPictureY = 0;
  p.story.StoryText = 0;
  p.pictures.StoryPicture = 0;
  return 1;
}

}  // namespace pp
