#include "frame/main_loop.h"
#include "frame/talk.h"

#include <optional>

#include "format/story_numbers.h"
#include "frame/key_commands.h"
#include "program/world_records.h"
#include "story/checkpoint.h"
#include "story/episode.h"
#include "story/state_machine.h"

namespace pp {
namespace {

// The main loop ignores these codes; their confirms are kept out of the replay.
bool IsIgnoredCommand(std::uint8_t code) {
  return code == kCommandNone || code == kCommandPreviousChoice || code == kCommandNextChoice ||
         code == kCommandConfirmChoice;
}

void TakeBackRecordedPosition(Program& p) {
  if (p.replay.ReplayRunning != 0 || p.replay.ChoiceRecorded == 0) return;
  p.replay.ReplayWriteIndex = static_cast<std::uint16_t>(p.replay.ReplayWriteIndex - 2);
  // Clearing ChoiceRecorded keeps a second call from moving the index back again.
  p.replay.ChoiceRecorded = 0;
}

void Dispatch(Program& p, std::uint8_t code) {
  switch (code) {
    case kCommandPreviousPerson:
      if (p.story.PersonsMet) p.story.CurrentPerson = PreviousPerson(p, p.story.CurrentPerson);
      break;
    case kCommandNextPerson:
      if (p.story.PersonsMet) p.story.CurrentPerson = NextPerson(p, p.story.CurrentPerson);
      break;
    case kCommandTalk:
      if (p.story.PersonsMet && p.story.CurrentStep != 0) {
        // PlayState does the work in the condition, so it runs at least once; the step is read
        // anew after each state.
        while (PlayState(p) == 1 && p.story.CurrentStep != 0) {
        }
      }
      break;
    case kCommandMeet:
      MeetPersons(p, kMeetZone);
      p.story.PersonsMet = 1;
      break;
    default:
      if (code >= kCommandFirstObject && code <= kCommandLastObject)
        ShowZonePicture(p, code - 1);
      else if (IsIgnoredCommand(code))
        TakeBackRecordedPosition(p);
      break;
  }
}

// Dispatch's talk gone on with from its dialogue's wait.
void ResumeTalk(Program& p, ResumePoint point) {
  if (ResumePlayState(p, point) == 1 && p.story.CurrentStep != 0) {
    while (PlayState(p) == 1 && p.story.CurrentStep != 0) {
    }
  }
}

// The main loop, or with `resumed` the main loop gone on with from that resume point: its
// KeyCommands' wait, or the wait of a dialogue its talk opened.
[[noreturn]] void RunMainLoop(Program& p, std::optional<ResumePoint> resumed) {
  for (;;) {
    if (!resumed) {
      if (p.frame.EpisodeChangedFlag == 0) {
        ClearLocalFlags(p);
        WriteCheckpoint(p);
      }
      p.frame.EpisodeChangedFlag = 0;
    }
    for (;;) {
      if (resumed && resumed->wait == ResumePoint::Wait::kChoice) {
        ResumeTalk(p, *resumed);
        resumed.reset();
      } else {
        p.frame.EpisodeChangedFlag =
            resumed ? ResumeKeyCommands(p, *resumed) : KeyCommands(p, 1, ResumePoint{});
        resumed.reset();
        if (p.frame.EpisodeChangedFlag == 1) break;
        Dispatch(p, ZoneHitTest(p));
      }
      if (EndOfEpisodeTest(p) == 1) break;
    }
  }
}

}  // namespace

void MainLoop(Program& p) {
  RunMainLoop(p, std::nullopt);
}

void ResumeMainLoop(Program& p, ResumePoint point) {
  RunMainLoop(p, point);
}

}  // namespace pp
