#include "frame/talk.h"

#include <optional>

#include "format/story_numbers.h"
#include "frame/key_commands.h"
#include "interaction/narration.h"
#include "interaction/zone_hit_test.h"
#include "story/state_machine.h"

namespace pp {

std::uint8_t PlayState(Program& p) {
  const std::optional<std::uint8_t> t = OpenDialogue(p);
  if (!t) return 0;
  int choice = 0;
  // The stepping reads CurrentState afresh each time: a restart inside the dialogue rebuilds it.
  for (;;) {
    KeyCommands(p, 0);
    const std::uint8_t command = ZoneHitTest(p);
    if (command == kCommandPreviousChoice) {
      choice = PreviousChoice(p, choice, *t);
    } else if (command == kCommandNextChoice) {
      choice = NextChoice(p, choice, *t);
    } else if (command == kCommandConfirmChoice) {
      NarrateDialogue(p, platform::DialogueStage::kConfirmed, choice);
      p.display.Driver.ClearTextWindow(p);
      break;
    }
  }
  ApplyChoice(p, choice);
  return 1;
}

}  // namespace pp
