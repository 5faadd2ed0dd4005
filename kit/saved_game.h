#pragma once
// Saved games skar0..skar9 and the checkpoint file perstmp.dat (layout in format/saved_game.h),
// with PersonTable as person records.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "format/saved_game.h"
#include "kit/result.h"
#include "kit/world_records.h"

namespace pp::kit {

using SavedGame = SavedGameLayout<PersonTable>;

std::vector<std::uint8_t> WriteSavedGame(const SavedGame& game);
// Fails unless the file is exactly 348 bytes (the engine would leave the fields a short file
// does not reach as they were).
Result<SavedGame> ReadSavedGame(std::span<const std::uint8_t> file);

std::vector<std::uint8_t> WriteCheckpointFile(const PersonTable& persons);
// Fails unless the file is exactly 80 bytes.
Result<PersonTable> ReadCheckpointFile(std::span<const std::uint8_t> file);

}  // namespace pp::kit
