#pragma once
// Saving and loading the play position, and the file replacement that never loses the file it
// replaces.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "format/saved_game.h"
#include "program/checkpoint_state.h"
#include "program/program.h"

namespace pp {

SavedGameRecord CapturePlayPosition(const Program& p);
void ApplyPlayPosition(Program& p, const SavedGameRecord& r);
std::array<std::uint8_t, kSavedGameBytes> SavedGameBytes(const SavedGameRecord& r);
SavedGameRecord ParseSavedGame(std::span<const std::uint8_t, kSavedGameBytes> bytes);
// Whether a loaded position can be played: an episode whose files are all in the data folder,
// CurrentPerson 0 to 20, PersonsMet 0 or 1, every person with a step inside the state table (or
// at the episode's end), StoryPicture a picture or animation, StoryText a text of the store.
bool PlayPositionSensible(Program& p, const SavedGameRecord& r);

// Writes bytes as the save-folder file `name` through `temporary`, an 8.3 name beside it: the
// old file is replaced only once every byte is written, and kept whenever anything fails.
// Returns whether `name` now holds the bytes.
bool ReplaceFile(Program& p, std::string_view name, std::string_view temporary,
                 std::string_view backup, std::span<const std::uint8_t> bytes);

}  // namespace pp
