#include "frame/talk.h"

#include <optional>

#include "format/story_numbers.h"
#include "frame/key_commands.h"
#include "interaction/narration.h"
#include "interaction/zone_hit_test.h"
#include "story/state_machine.h"

namespace pp {

namespace {

// The dialogue's stepping, its first KeyCommands gone on with from its wait when `resumed`.
std::uint8_t StepDialogue(Program& p, std::uint8_t t, int choice, bool resumed) {
  // The stepping reads CurrentState afresh each time: a restart inside the dialogue rebuilds it.
  for (;;) {
    // The wait for a key is a resume point, the choice count and the choice shown its locals.
    const ResumePoint point{ResumePoint::Wait::kChoice, 0, t, static_cast<std::uint8_t>(choice)};
    if (resumed) {
      ResumeKeyCommands(p, point);
      resumed = false;
    } else {
      KeyCommands(p, 0, point);
    }
    const std::uint8_t command = ZoneHitTest(p);
    if (command == kCommandPreviousChoice) {
      choice = PreviousChoice(p, choice, t);
    } else if (command == kCommandNextChoice) {
      choice = NextChoice(p, choice, t);
    } else if (command == kCommandConfirmChoice) {
      NarrateDialogue(p, platform::DialogueStage::kConfirmed, choice);
      p.display.Driver.ClearTextWindow(p);
      break;
    }
  }
  ApplyChoice(p, choice);
  return 1;
}

}  // namespace

std::uint8_t PlayState(Program& p) {
  const std::optional<std::uint8_t> t = OpenDialogue(p);
  if (!t) return 0;
  return StepDialogue(p, *t, 0, false);
}

std::uint8_t ResumePlayState(Program& p, ResumePoint point) {
  return StepDialogue(p, point.choices, point.choice, true);
}

}  // namespace pp
