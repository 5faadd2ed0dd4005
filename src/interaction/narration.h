#pragma once
// Tells the host the program's words beside the screen: each text as it is drawn (lines as the
// screen broke them, markup out), the choices of a dialogue, the zone under the pointer. Draws
// nothing and changes nothing the game reads; with no host nothing is gathered.
#include <cstdint>

#include "program/program.h"
#include "platform/narration.h"

namespace pp {

// Opens a text shown at `place`; inside an open text, the outer place holds and the characters
// join it.
void BeginNarration(Program& p, platform::TextPlace place);
// A character drawn at TextCursor.
void NarrateCharacter(Program& p, std::uint8_t code);
// Closes a text; the outermost close tells the host, unless nothing but spaces was drawn.
void EndNarration(Program& p);
// The story's last picture is on screen.
void NarrateEnd(Program& p);
// The dialogue of CurrentState at this stage with choice `current` on screen.
void NarrateDialogue(Program& p, platform::DialogueStage stage, int current);
// The pointer's cell and zone, when either changed since it was last told.
void NarratePointer(Program& p);
// The live zones, each with a cell that hits it, when they changed since they were last told.
void NarrateLiveZones(Program& p);

}  // namespace pp
