/*
 * Gives an empty text for an allowed action; otherwise the wait picks the reason for a save or
 * load, and other actions get the general one.
 */
#include "session/wait_reasons.h"

#include "words/translate.h"

namespace pp::session {

std::string WhyNot(Wait wait, Action action) {
  if (Allows(wait, action)) return {};
  const bool slot = action == Action::kSave || action == Action::kLoad;
  switch (wait) {
    case Wait::kChoice:
      // The game's own load key is not taken while a dialogue waits for its answer.
      if (action == Action::kLoad) return Tr("Load: after the dialogue's answer");
      // A refused action other than load leaves the switch here and gets the general text at the
      // end, as no save reason is given for a dialogue.
      break;
    case Wait::kSaveSlot:
    case Wait::kLoadSlot:
      if (slot) return Tr("Save and load: after the slot prompt");
      break;
    case Wait::kQuitAnswer:
      if (slot) return Tr("Save and load: after the quit question");
      break;
    case Wait::kStoryEnd:
      if (slot) return Tr("Save and load: the story has ended");
      break;
    case Wait::kKey:
    case Wait::kBusy:
    case Wait::kCommand:
      if (slot) return Tr("Save and load: when the game waits for a move");
      break;
  }
  return Tr("Not now: the game waits for something else");
}

}  // namespace pp::session
