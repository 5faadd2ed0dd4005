#pragma once
// A slot's saved game as a save folder holds it: its episode and when it was written, without the
// picture kept beside it, so a front end with no PNG reader lists the slots as the desktop does.
#include <filesystem>

#include "slots/slot_info.h"

namespace pp::slots {

// The slot's episode and date; not used unless its file is a whole saved game. No thumbnail.
SlotInfo ReadSlotGame(const std::filesystem::path& save_dir, int slot);

}  // namespace pp::slots
