#pragma once
// Start-up: the buffers and tables the program keeps for its whole run, the colour file, the
// title screen, and the first episode.
#include <cstdint>

#include "program/program.h"

namespace pp {

void Initialise(Program& p, char letter);
// Initialise's parts: the buffers, tables, texts and colour file with the graphics mode set;
// then, after the title page, the episode EpisodeNumber names, loaded and shown.
void PrepareMachine(Program& p, char letter);
void BeginEpisode(Program& p);
// Initialise's allocations: BackBuffer, LineBuffer, TextStore and WorldBuffer from DOS memory,
// then ImageBank and the tables from the near heap (FlagTable cleared). A refusal ends the
// program as at start-up.
void AllocateSegments(Program& p);
void AllocateHeapBlocks(Program& p);
std::uint16_t AllocateParagraphs(Program& p, std::uint16_t paragraphs);
[[noreturn]] void FatalMemoryError(Program& p);
[[noreturn]] void TableMemoryError(Program& p, const char* name);

}  // namespace pp
