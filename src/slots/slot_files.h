#pragma once
// The save slots of a save folder: the saved games the game wrote, and the pictures the front end
// keeps beside them (skarN.png), which the game never reads.
#include <filesystem>
#include <string>
#include <vector>

#include "host/scan_out.h"
#include "slots/slot_info.h"

namespace pp::slots {

// Every slot, 0 to 9, in order; a slot without a whole saved game is not used.
std::vector<SlotInfo> ReadSlots(const std::filesystem::path& save_dir);
SlotInfo ReadSlot(const std::filesystem::path& save_dir, int slot);
// Keeps a thumbnail of `screen` beside slot's saved game, written whole or not at all, never
// through a link or into a FIFO at its name or any name it passes through.
bool WriteThumbnail(const std::filesystem::path& save_dir, int slot, const host::Frame& screen,
                    std::string* error);

}  // namespace pp::slots
