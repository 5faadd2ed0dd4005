#include "frame/key_commands.h"

#include <array>

#include "format/story_numbers.h"
#include "interaction/end_play.h"
#include "interaction/input.h"
#include "interaction/narration.h"
#include "interaction/pointer.h"
#include "interaction/replay.h"
#include "interaction/text.h"
#include "music/music_player.h"
#include "pictures/show_picture.h"
#include "platform/program_exit.h"
#include "program/world_records.h"
#include "story/checkpoint.h"
#include "story/episode.h"
#include "story/state_machine.h"

namespace pp {
namespace {

constexpr std::uint8_t kEnterKey = 13;
constexpr std::uint8_t kSpaceKey = 32;
constexpr std::uint8_t kQuitPromptColour = 14;
constexpr char kQuitPrompt[] = " Confirm with Y ";
constexpr std::uint16_t kQuitPromptColumn = (40 - (sizeof(kQuitPrompt) - 1)) / 2;
constexpr std::uint16_t kSlotResultText = 10;
constexpr std::uint16_t kSlotPromptText = 11;
constexpr std::uint8_t kForcedRedraw = kNothingShown;

enum class Command : std::uint8_t { kAgain, kReplay, kMove, kQuit, kSave, kMusic, kLoad };

struct KeyCommand {
  std::uint8_t key;
  // Acts only on the byte behind an extended key's 0 (or on a joystick direction).
  bool extended_only;
  Command command;
  std::uint16_t movement = 0;
};

// Searched in this order; the first entry with the key's byte handles it.
constexpr std::array<KeyCommand, 19> KeyCommandTable = {{
    {97, false, Command::kAgain},
    {65, false, Command::kAgain},
    {114, false, Command::kReplay},
    {82, false, Command::kReplay},
    {71, true, Command::kMove, MovementCode(kStepBack, kStepBack)},  // Home
    {73, true, Command::kMove, MovementCode(kStepBack, kStepOn)},    // PgUp
    {79, true, Command::kMove, MovementCode(kStepOn, kStepBack)},    // End
    {81, true, Command::kMove, MovementCode(kStepOn, kStepOn)},      // PgDn
    {75, true, Command::kMove, MovementCode(kStepNone, kStepBack)},  // Left
    {77, true, Command::kMove, MovementCode(kStepNone, kStepOn)},    // Right
    {80, true, Command::kMove, MovementCode(kStepOn, kStepNone)},    // Down
    {72, true, Command::kMove, MovementCode(kStepBack, kStepNone)},  // Up
    {27, false, Command::kQuit},
    {115, false, Command::kSave},
    {83, false, Command::kSave},
    {59, true, Command::kMusic},  // F1
    {60, true, Command::kMusic},  // F2
    {99, false, Command::kLoad},
    {67, false, Command::kLoad},
}};

void ShowStoryOrOpeningText(Program& p) {
  if (p.story.StoryText != 0) {
    ShowText(p, static_cast<std::uint16_t>(p.story.StoryText + kStoryTextBase));
  } else {
    ShowText(p, static_cast<std::uint16_t>(p.story.EpisodeNumber + 1));
  }
}

void Again(Program& p) {
  RestoreCheckpoint(p);
  p.replay.ReplayWriteIndex = 0;
  p.display.Driver.ShowPictureWindow(p);
  p.pictures.ShownPicture = kForcedRedraw;
  p.display.Driver.ClearTextWindow(p);
  RestorePerson(p);
}

void Replay(Program& p) {
  if (p.replay.ReplayWriteIndex == 0) return;
  const std::uint16_t episode = p.story.EpisodeNumber;
  RestoreCheckpoint(p);
  if (p.story.EpisodeNumber != episode) {
    ReloadEpisode(p, 0);
    RestoreCheckpoint(p);
  }
  // The replayed talks must start from the state the recorded moves started from, not from where
  // the play ended; nothing is drawn for it.
  p.story.CurrentState = p.story.Checkpoint.CurrentState;
  p.story.CurrentStep = p.story.Checkpoint.CurrentStep;
  p.display.Driver.ShowPictureWindow(p);
  // The picture window is wiped, so the first replayed picture must draw even when it is the one
  // shown last.
  p.pictures.ShownPicture = kForcedRedraw;
  p.replay.ReplayRunning = 1;
  p.replay.ReplayReadIndex = 0;
  HidePointer(p);
}

void Quit(Program& p) {
  HidePointer(p);
  SetTextColour(p, kQuitPromptColour);
  SetTextCursor(p, 0, kQuitPromptColumn);
  BeginNarration(p, platform::TextPlace::kPrompt);
  PrintString(p, kQuitPrompt);
  EndNarration(p);
  p.keys.PromptWait = KeyState::Prompt::kQuit;
  std::uint8_t k = WaitKey(p);
  p.keys.PromptWait = KeyState::Prompt::kNone;
  if (k >= 'a' && k <= 'z') k = static_cast<std::uint8_t>(k - 'a' + 'A');
  if (k == 'Y') {
    EndPlay(p);
    // A quit the player confirmed is a normal end, as after the story's last picture.
    platform::Terminate(0);
  }
  ShowPointer(p);
  p.pictures.ShownPicture = kForcedRedraw;
  p.display.Driver.ShowPictureWindow(p);
}

// Text 10 and its key follow a save or load that ran or was abandoned; after a failure the
// disk-error prompt has said so and waited for its key.
void ShowSlotResult(Program& p, SlotOutcome outcome) {
  if (outcome == SlotOutcome::kFailed) return;
  p.display.Driver.ClearTextWindow(p);
  ShowText(p, kSlotResultText);
  WaitKey(p);
}

void ShowSlotPrompt(Program& p) {
  BeginNarration(p, platform::TextPlace::kPrompt);
  ShowText(p, kSlotPromptText);
  EndNarration(p);
}

void Save(Program& p) {
  p.text.SlotDialogActive = 1;
  p.display.Driver.ClearTextWindow(p);
  ShowSlotPrompt(p);
  ShowSlotResult(p, SaveGame(p));
  p.text.SlotDialogActive = 0;
  p.display.Driver.ClearTextWindow(p);
  ShowStoryOrOpeningText(p);
}

void Music(Program& p) {
  if (p.music.MusicEnabled == 0) {
    MusicOn(p);
  } else {
    MusicOff(p);
  }
}

void Load(Program& p, std::uint8_t& episode_changed) {
  p.text.SlotDialogActive = 1;
  p.display.Driver.ClearTextWindow(p);
  ShowSlotPrompt(p);
  const std::uint16_t episode = p.story.EpisodeNumber;
  const SlotOutcome outcome = LoadGame(p);
  if (outcome == SlotOutcome::kDone) ++p.keys.LoadsDone;
  ShowSlotResult(p, outcome);
  p.display.Driver.ClearTextWindow(p);
  WriteCheckpoint(p);
  p.text.SlotDialogActive = 0;
  p.display.Driver.ShowPictureWindow(p);
  p.pictures.ShownPicture = kForcedRedraw;
  if (p.story.EpisodeNumber != episode) {
    episode_changed = 1;
    ReloadEpisode(p, 1);
  } else if (p.story.StoryText == 0) {
    ShowText(p, static_cast<std::uint16_t>(p.story.EpisodeNumber + 1));
  }
  RestorePerson(p);
}

void HandleKey(Program& p, std::uint8_t key, std::uint8_t AllowLoad,
               std::uint8_t& episode_changed) {
  for (const KeyCommand& entry : KeyCommandTable) {
    if (entry.key != key) continue;
    if (entry.extended_only && p.keys.PreviousKey != 0) return;
    switch (entry.command) {
      case Command::kAgain:
        Again(p);
        break;
      case Command::kReplay:
        Replay(p);
        break;
      case Command::kMove:
        MovePointer(p, entry.movement);
        break;
      case Command::kQuit:
        Quit(p);
        break;
      case Command::kSave:
        Save(p);
        break;
      case Command::kMusic:
        Music(p);
        break;
      case Command::kLoad:
        if (AllowLoad == 1) Load(p, episode_changed);
        break;
    }
    return;
  }
}

}  // namespace

// The restored position on screen: the person's portrait, the story's text and picture. With no
// person current nothing is read or drawn for one, and CurrentStep is 0.
void RestorePerson(Program& p) {
  RefreshCurrentPerson(p);
  const std::uint8_t person = p.story.CurrentPerson;
  if (p.story.CurrentStep != 0 && person >= 1 && person <= kPersonCount) {
    DrawBankPicture(p, person, kPortraitX, kPortraitY);
  }
  ShowText(p, static_cast<std::uint16_t>(p.story.StoryText + kStoryTextBase));
  ShowPicture(p, p.pictures.StoryPicture, static_cast<std::int16_t>(p.pictures.StoryPictureX),
              static_cast<std::int16_t>(p.pictures.StoryPictureY));
  // The moves recorded from here on start from the state just rebuilt.
  p.story.Checkpoint.CurrentState = p.story.CurrentState;
  p.story.Checkpoint.CurrentStep = p.story.CurrentStep;
}

std::uint8_t KeyCommands(Program& p, std::uint8_t AllowLoad) {
  std::uint8_t episode_changed = 0;
  FlushKeyboard(p);
  StopSpentReplay(p);
  std::uint8_t key = 1;
  NarrateLiveZones(p);
  NarratePointer(p);
  while (key != kEnterKey && key != kSpaceKey && p.replay.ReplayRunning == 0) {
    p.keys.CommandWait =
        AllowLoad == 1 ? KeyState::Wait::kCommandWithLoad : KeyState::Wait::kCommand;
    key = WaitKey(p);
    p.keys.CommandWait = KeyState::Wait::kOther;
    HandleKey(p, key, AllowLoad, episode_changed);
    p.keys.PreviousKey = key;
    NarrateLiveZones(p);
    NarratePointer(p);
  }
  // The main loop does not act on the cell that ends a load of another episode, so a replay must
  // not act on it either: it is not recorded.
  if (episode_changed == 1 && p.replay.ReplayRunning == 0) {
    p.replay.ChoiceRecorded = 0;
    return episode_changed;
  }
  RecordingAndReplayStep(p);
  return episode_changed;
}

}  // namespace pp
