#pragma once
// The state machine that plays the story: a talk plays the current person's state, shows its text
// and picture, applies its effects and runs its choice dialogue; meeting persons and looking at
// objects bring the story's data to the player outside a talk.
#include <cstdint>
#include <optional>

#include "program/program.h"

namespace pp {

// Plays CurrentState up to its choice dialogue: its text and picture and, when its conditions
// hold, its effects and its first choice. Returns the state's text byte while the dialogue is
// open for the player's keys (frame/talk.h steps it); nullopt when the conditions failed or the
// state has no choices (choice 0 is then applied). A CurrentState outside the table plays
// nothing.
std::optional<std::uint8_t> OpenDialogue(Program& p);
// 1 when one of CurrentState's `conditions` names a flag that is 0.
std::uint8_t ConditionsFail(Program& p);
void ApplyStateEffects(Program& p);
// Choice c's person updates (met or failed by its conditions) and effects, then CurrentStep and
// CurrentState from CurrentPerson's record.
void ApplyChoice(Program& p, int c);
// Step the displayed choice; t is the state's text byte, shown above the choice.
int PreviousChoice(Program& p, int c, std::uint8_t t);
int NextChoice(Program& p, int c, std::uint8_t t);
// The persons listed in zone z's `zoneItems` who were not met yet are met; the first entry
// becomes the current person.
void MeetPersons(Program& p, int zone);
// Object zone z's picture, or its text in the last episode, drawn beside the text window without
// becoming the story's picture.
void ShowZonePicture(Program& p, int zone);

// CurrentStep = `step`, CurrentState = `firstState` + `step` - 1 of CurrentPerson. With no person
// current (CurrentPerson 0, or a number outside 1 to 20) CurrentStep is 0 and CurrentState stays.
void RefreshCurrentPerson(Program& p);

}  // namespace pp
