#include "frame/restart.h"

#include <algorithm>

#include "frame/key_commands.h"
#include "frame/main_loop.h"
#include "interaction/pointer.h"
#include "interaction/text.h"
#include "story/checkpoint.h"
#include "story/episode.h"

namespace pp {
namespace {

// A checkpoint holds the PersonTable of a loaded world, which no story leaves all zero; before
// the first one the copy is still all zero.
bool CheckpointTaken(const Program& p) {
  const auto& persons = p.story.Checkpoint.persons;
  return p.story.Checkpoint.file_written != 0 ||
         std::any_of(persons.begin(), persons.end(), [](std::uint8_t b) { return b != 0; });
}

}  // namespace

void RestartEpisodeReplaying(Program& p) {
  const std::uint16_t moves = p.replay.ReplayWriteIndex;
  // Whatever the unwound command had open is closed.
  p.replay.ReplayRunning = 0;
  p.replay.ReplayOnNewData = 0;
  p.text.SlotDialogActive = 0;
  p.keys.CommandWait = KeyState::Wait::kOther;
  p.keys.PromptWait = KeyState::Prompt::kNone;
  p.keys.KeyWait = false;
  // The common texts are read once at start-up, the episode's files at each episode's start.
  LoadCommonTexts(p);
  if (!CheckpointTaken(p)) {
    p.story.EpisodeNumber = 0;
    ReloadEpisode(p, 0);
    if (p.input.PointerVisible == 0) ResetPointer(p);
    p.frame.EpisodeChangedFlag = 0;
    MainLoop(p);
  }
  RestoreCheckpoint(p);
  // The opening text is drawn over the window's rows it takes; the rest of the last text goes.
  p.display.Driver.ClearTextWindow(p);
  ReloadEpisode(p, 1);
  RestorePerson(p);
  if (moves != 0) {
    // As the replay command starts one, with the moves kept: the next command takes the first.
    p.replay.ReplayWriteIndex = moves;
    p.replay.ReplayReadIndex = 0;
    p.replay.ReplayRunning = 1;
    p.replay.ReplayOnNewData = 1;
    HidePointer(p);
  } else if (p.input.PointerVisible == 0) {
    // A prompt that hid the pointer was unwound before it showed it again.
    ShowPointer(p);
  }
  // The main loop neither clears the LocalFlags nor takes a checkpoint again.
  p.frame.EpisodeChangedFlag = 1;
  MainLoop(p);
}

}  // namespace pp
