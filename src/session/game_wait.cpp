/*
 * Reduces the key state's three separate waits to one Wait, and tells from that value alone which
 * actions a player may take. A front end passes WaitOf's result to Allows before it offers or
 * sends an action. Nothing here changes the program.
 */
#include "session/game_wait.h"

namespace pp::session {

Wait WaitOf(const Program& program) {
  using Prompt = KeyState::Prompt;
  // The most specific wait wins: a prompt hides a command wait, and both hide KeyWait, which says
  // only that some key is awaited.
  switch (program.keys.PromptWait) {
    case Prompt::kSaveSlot:
      return Wait::kSaveSlot;
    case Prompt::kLoadSlot:
      return Wait::kLoadSlot;
    case Prompt::kQuit:
      return Wait::kQuitAnswer;
    case Prompt::kStoryEnd:
      return Wait::kStoryEnd;
    case Prompt::kNone:
      break;
  }
  switch (program.keys.CommandWait) {
    case KeyState::Wait::kCommandWithLoad:
      return Wait::kCommand;
    // The names shift here: the key state's kCommand is the wait without a load, so it becomes
    // kChoice.
    case KeyState::Wait::kCommand:
      return Wait::kChoice;
    case KeyState::Wait::kOther:
      break;
  }
  return program.keys.KeyWait ? Wait::kKey : Wait::kBusy;
}

bool Allows(Wait wait, Action action) {
  switch (wait) {
    case Wait::kCommand:
    case Wait::kChoice:
      switch (action) {
        case Action::kSave:
        case Action::kQuit:
        case Action::kAgain:
        case Action::kReplay:
        case Action::kMusic:
          return true;
        case Action::kLoad:
          // The one difference between the two waits: a dialogue's choice takes no load.
          return wait == Wait::kCommand;
        default:
          return false;
      }
    case Wait::kSaveSlot:
    case Wait::kLoadSlot:
      return action == Action::kSlotDigit || action == Action::kCancel;
    case Wait::kQuitAnswer:
      return action == Action::kYes || action == Action::kNo;
    case Wait::kKey:
      return action == Action::kAnyKey;
    case Wait::kStoryEnd:
      // Esc, the key the last picture waits for, ends the story as a quit does.
      return action == Action::kQuit || action == Action::kPlayAgain;
    case Wait::kBusy:
      return false;
  }
  // Reached only by a value outside the enumeration, since the switch covers each Wait; such a
  // value allows nothing.
  return false;
}

bool ReplayRuns(const Program& program) {
  return program.replay.ReplayRunning != 0;
}

std::string_view WaitName(Wait wait) {
  switch (wait) {
    case Wait::kBusy:
      return "busy";
    case Wait::kCommand:
      return "command";
    case Wait::kChoice:
      return "choice";
    case Wait::kSaveSlot:
      return "save slot";
    case Wait::kLoadSlot:
      return "load slot";
    case Wait::kQuitAnswer:
      return "quit answer";
    case Wait::kKey:
      return "key";
    case Wait::kStoryEnd:
      return "story end";
  }
  return "?";
}

}  // namespace pp::session
