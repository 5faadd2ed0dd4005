/*
 * Plays the story's states: OpenDialogue shows the current state's text and picture, applies its
 * effects and either opens the choice dialogue or applies choice 0 at once. PreviousChoice and
 * NextChoice move through the choices, and ApplyChoice writes the outcome into the person steps
 * and flags. RefreshCurrentPerson then derives the next state from the current person's record.
 * The functions share p.story.CurrentState, which must be up to date before a dialogue opens.
 */
#include "story/state_machine.h"

#include <optional>

#include "format/story_numbers.h"
#include "format/text_file.h"
#include "interaction/narration.h"
#include "interaction/text.h"
#include "pictures/show_picture.h"
#include "program/picture_state.h"
#include "program/world_records.h"
#include "story/world.h"

namespace pp {
namespace {

void ShowStoryText(Program& p, std::uint8_t t) {
  ShowText(p, static_cast<std::uint16_t>(t + kStoryTextBase));
}

// A flag list of CurrentState holds when every non-zero entry names a set flag.
bool FlagListHolds(const Program& p, std::size_t field) {
  const int state = p.story.CurrentState;
  for (int i = 0; i < kFlagListLength; ++i) {
    const std::uint8_t flag = StateField(p, state, field + i);
    // Flag 0 can't be a condition, as a 0 entry means an empty place; a list of five zeros
    // therefore holds.
    if (flag != 0 && Flag(p, flag) == 0) return false;
  }
  return true;
}

std::uint8_t ChoiceText(const Program& p, int c) {
  // An index out of range reads as 0, the same as a choice without text.
  if (c < 0 || c >= kChoiceCount) return 0;
  return StateField(p, p.story.CurrentState, kStateChoiceTexts + c);
}

void ShowChoiceText(Program& p, int c) {
  BeginNarration(p, platform::TextPlace::kChoice);
  ShowStoryText(p, ChoiceText(p, c));
  EndNarration(p);
}

// Clears the text window and shows the state's text above choice c.
void ShowChoice(Program& p, int c, std::uint8_t t) {
  p.display.Driver.ClearTextWindow(p);
  ShowStoryText(p, t);
  ShowChoiceText(p, c);
  NarrateDialogue(p, platform::DialogueStage::kStep, c);
}

}  // namespace

std::uint8_t ConditionsFail(Program& p) {
  return FlagListHolds(p, kStateConditions) ? 0 : 1;
}

void ApplyStateEffects(Program& p) {
  for (int i = 0; i < kFlagListLength; ++i) {
    ApplyEffect(p, StateField(p, p.story.CurrentState, kStateEffects + i));
  }
}

void RefreshCurrentPerson(Program& p) {
  StoryState& story = p.story;
  const int person = story.CurrentPerson;
  if (person < 1 || person > kPersonCount) {
    story.CurrentStep = 0;
    return;
  }
  const std::uint8_t step = PersonField(p, person, kPersonStep);
  story.CurrentStep = step;
  // First state 12 and step 3 give state 14.
  story.CurrentState =
      static_cast<std::uint16_t>(PersonField(p, person, kPersonFirstState) + step - 1);
}

void ApplyChoice(Program& p, int c) {
  // The state is kept from here on, as the updates below may change the step of the very person it
  // came from.
  const int state = p.story.CurrentState;
  if (c >= 0 && c < kChoiceCount) {
    const bool met = FlagListHolds(p, kStateChoiceConditions + kFlagListLength * c);
    // Each choice has four pairs of two bytes, so choice 1 starts 8 bytes into its list: at 44 + 8
    // = 52 when met, at 68 + 8 = 76 when failed.
    const std::size_t updates =
        (met ? kStateChoiceUpdatesMet : kStateChoiceUpdatesFailed) + 2 * kChoiceUpdatePairs * c;
    for (int i = 0; i < kChoiceUpdatePairs; ++i) {
      const std::uint8_t person = StateField(p, state, updates + 2 * i);
      // Person numbers outside 1 to 20 name no record; SetPersonField leaves them alone.
      if (person != 0) {
        SetPersonField(p, person, kPersonStep, StateField(p, state, updates + 2 * i + 1));
      }
    }
    for (int i = 0; i < kFlagListLength; ++i) {
      ApplyEffect(p, StateField(p, state, kStateChoiceEffects + kFlagListLength * c + i));
    }
  }
  // Runs for a c out of range too, so the current step and state follow the person's record in
  // either case.
  RefreshCurrentPerson(p);
}

int PreviousChoice(Program& p, int c, std::uint8_t t) {
  if (c <= 0) return 0;
  // Returning c unchanged tells the caller that the displayed choice stays; nothing is redrawn.
  if (ChoiceText(p, c - 1) == 0) return c;
  ShowChoice(p, c - 1, t);
  return c - 1;
}

int NextChoice(Program& p, int c, std::uint8_t t) {
  if (c >= kChoiceCount - 1) return c;
  // The first choice without text ends the list: a later one can't be reached past the gap.
  if (ChoiceText(p, c + 1) == 0) return c;
  ShowChoice(p, c + 1, t);
  return c + 1;
}

std::optional<std::uint8_t> OpenDialogue(Program& p) {
  const int state = p.story.CurrentState;
  // A step that leads outside the table names no state: the talk plays nothing.
  if (!StateInTable(state)) return std::nullopt;
  // Tested once, before the effects: the effects may change the very flags the conditions name.
  const std::uint8_t f = ConditionsFail(p);
  const std::uint8_t t = StateField(p, state, f == 0 ? kStateMetText : kStateFailText);
  const std::uint8_t picture = StateField(p, state, f == 0 ? kStateMetPicture : kStateFailPicture);
  const std::int16_t x = StateWord(p, state, f == 0 ? kStateMetX : kStateFailX);
  const std::int16_t y = StateWord(p, state, f == 0 ? kStateMetY : kStateFailY);
  p.story.StoryText = t;
  if (t != 0) {
    p.display.Driver.ClearTextWindow(p);
    ShowStoryText(p, t);
  }
  ShowPicture(p, picture, x, y);
  if (f == 1) return std::nullopt;
  // The effects come before any choice is applied, so the choice's own conditions see the flags as
  // this state leaves them.
  ApplyStateEffects(p);
  if (ChoiceText(p, 0) == 0) {
    ApplyChoice(p, 0);
    return std::nullopt;
  }
  // With a text the window was cleared before it was drawn, and clearing again here would wipe it.
  if (t == 0) p.display.Driver.ClearTextWindow(p);
  ShowChoiceText(p, 0);
  NarrateDialogue(p, platform::DialogueStage::kOpen, 0);
  return t;
}

void MeetPersons(Program& p, int zone) {
  StoryState& story = p.story;
  for (int i = 0; i < kZoneItemCount; ++i) {
    const int person = ZoneItem(p, zone, i);
    // A number outside 1 to 20 names no person and is passed over like an empty entry.
    if (person < 1 || person > kPersonCount) continue;
    // Someone already met keeps their step, so entering the zone again does not restart their
    // story.
    if (PersonField(p, person, kPersonMet) == 1) continue;
    SetPersonField(p, person, kPersonMet, 1);
    SetPersonField(p, person, kPersonStep, 1);
    story.CurrentStep = 1;
    // Later entries are met without a portrait. If the first entry was met before, the current
    // person stays, even when others in the zone are new.
    if (i == 0) {
      story.CurrentPerson = static_cast<std::uint8_t>(person);
      // Step 1 is the first state itself, so no step needs to be added.
      story.CurrentState = PersonField(p, person, kPersonFirstState);
      ShowPicture(p, static_cast<std::uint16_t>(person), kPortraitX, kPortraitY);
    }
  }
}

void ShowZonePicture(Program& p, int zone) {
  PictureState& pictures = p.pictures;
  pictures.ZonePictureActive = 1;
  const std::uint8_t n = ZoneItem(p, zone, 0);
  // In the last episode the zone's first item is a story text number; in the others it is a
  // picture number.
  if (p.story.EpisodeNumber == kLastEpisode) {
    ShowStoryText(p, n);
  } else {
    pictures.RecordStoryPicture = 0;
    ShowPicture(p, n, kPortraitX, kPortraitY);
    pictures.RecordStoryPicture = 1;
  }
  pictures.ZonePictureActive = 0;
}

}  // namespace pp
