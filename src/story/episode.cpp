#include "story/episode.h"

#include <array>

#include "interaction/text.h"
#include "music/music_player.h"
#include "pictures/episode_screens.h"
#include "pictures/finish_story.h"
#include "pictures/picture_bank.h"
#include "story/world.h"
#include "story/world_records.h"

namespace pp {
namespace {

constexpr std::uint8_t kEpisodeOverStep = 99;

char EpisodeDigit(std::uint16_t episode) {
  return static_cast<char>('0' + episode);
}

}  // namespace

bool EpisodeFilesPresent(Program& p, std::uint16_t episode) {
  // Each name with the position of its episode digit.
  struct Template {
    const char* name;
    std::size_t digit;
  };
  constexpr std::array<Template, 5> kEpisodeFiles = {{{"prese0.bin", 5},
                                                      {"texte0.bin", 5},
                                                      {"image0.bin", 5},
                                                      {"music0.bin", 5},
                                                      {"str0.dat", kWorldDigitIndex}}};
  for (const Template& file : kEpisodeFiles) {
    std::array<char, 16> name{};
    for (std::size_t i = 0; file.name[i] != '\0' && i + 1 < name.size(); ++i)
      name[i] = file.name[i];
    name[file.digit] = EpisodeDigit(episode);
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
  char bank[] = "image0.bin";
  LoadPictureBank(p, bank);
  LoadTune(p);
  if (music_was_on || p.story.EpisodeNumber == 0) MusicOn(p);
}

void ReloadEpisode(Program& p, std::uint8_t keepPersons) {
  LoadEpisode(p);
  LoadWorld(p, keepPersons);
}

std::uint8_t EndOfEpisodeTest(Program& p) {
  bool over = false;
  for (int person = 1; person <= kPersons && !over; ++person) {
    over = PersonField(p, person, kPersonStep) == kEpisodeOverStep;
  }
  if (!over) return 0;
  const auto next = static_cast<std::uint16_t>(p.story.EpisodeNumber + 1);
  // An episode whose files are missing could never be loaded: the disk-error prompt would ask for
  // ever. The story ends instead, as it does on its last picture.
  if (!EpisodeFilesPresent(p, next)) FinishStory(p);
  p.story.EpisodeNumber = next;
  ReloadEpisode(p, 0);
  p.pictures.StoryPictureX = 0;
  p.pictures.StoryPictureY = 0;
  p.story.StoryText = 0;
  p.pictures.StoryPicture = 0;
  return 1;
}

}  // namespace pp
