#pragma once
// The episode change: the end-of-episode rule, the move to the next episode, and the reload of an
// episode's data in its fixed order of loads.
#include <cstdint>

#include "program/program.h"

namespace pp {

// When some person's `step` is 99, moves to the next episode and returns 1, else returns 0. When
// the next episode's files are not all in the data folder the story ends there, as after its last
// picture.
std::uint8_t EndOfEpisodeTest(Program& p);
// LoadEpisode, then LoadWorld(keepPersons).
void ReloadEpisode(Program& p, std::uint8_t keepPersons);
// The episode's presentation, opening text, texts, picture bank and tune, with the music off
// while they load.
void LoadEpisode(Program& p);
// Whether every file of the episode can be opened for reading.
bool EpisodeFilesPresent(Program& p, std::uint16_t episode);

}  // namespace pp
