/*
 * Starts play at a chosen episode, with given flags set and, when a state is given, the person who
 * plays it made current. StartAt must load the episode before it calls PersonPlaying, which
 * searches the person records of the loaded world; it ends in the main loop and never returns.
 */
#include "frame/start_point.h"

#include "format/story_numbers.h"
#include "frame/main_loop.h"
#include "frame/startup.h"
#include "pictures/show_picture.h"
#include "program/world_records.h"
#include "story/checkpoint.h"
#include "story/state_machine.h"

namespace pp {
namespace {

// The persons of the episode: those the meet zone lists and those with a record.
bool InEpisode(const Program& p, int person) {
  for (int i = 0; i < kZoneItemCount; ++i) {
    if (ZoneItem(p, kMeetZone, i) == person) return true;
  }
  for (std::size_t field = 0; field < kPersonRecordBytes; ++field) {
    if (PersonField(p, person, field) != 0) return true;
  }
  return false;
}

}  // namespace

std::optional<PersonAtState> PersonPlaying(const Program& p, int state) {
  std::optional<PersonAtState> found;
  int nearest = -1;
  for (int person = 1; person <= kPersonCount; ++person) {
    const int first = PersonField(p, person, kPersonFirstState);
    const int step = state - first + 1;
    // Step 1 plays the first state, so with a first state of 10, state 12 is step 3. Skipping
    // equal first states lets the lowest-numbered person win a tie.
    if (step < 1 || step > 255 || step == kStepEnd || first <= nearest) continue;
    if (!InEpisode(p, person)) continue;
    nearest = first;
    found = PersonAtState{person, static_cast<std::uint8_t>(step)};
  }
  return found;
}

void StartAt(Program& p, char letter, const StartPoint& start) {
  PrepareMachine(p, letter);
  p.story.EpisodeNumber = start.episode;
  BeginEpisode(p);
  ClearLocalFlags(p);
  for (const std::uint8_t flag : start.flags) SetFlag(p, flag, 1);
  // Taken before the meeting below, so the checkpoint holds the flags but not the person's new
  // step.
  WriteCheckpoint(p);
  if (start.state) {
    if (const std::optional<PersonAtState> at = PersonPlaying(p, *start.state)) {
      MeetPersons(p, kMeetZone);
      p.story.PersonsMet = 1;
      SetPersonField(p, at->person, kPersonMet, 1);
      SetPersonField(p, at->person, kPersonStep, at->step);
      p.story.CurrentPerson = static_cast<std::uint8_t>(at->person);
      RefreshCurrentPerson(p);
      ShowPicture(p, static_cast<std::uint16_t>(at->person), kPortraitX, kPortraitY);
    }
  }
  // The main loop neither clears the flags just set nor takes the checkpoint again.
  p.frame.EpisodeChangedFlag = 1;
  MainLoop(p);
}

}  // namespace pp
