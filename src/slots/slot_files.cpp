#include "slots/slot_files.h"

#include "host/png_writer.h"
#include "slots/slot_game.h"

namespace pp::slots {

namespace fs = std::filesystem;

SlotInfo ReadSlot(const fs::path& save_dir, int slot) {
  SlotInfo info = ReadSlotGame(save_dir, slot);
  // A picture left beside a missing or unusable saved game is never loaded.
  if (!info.used) return info;
  if (auto picture = host::ReadPng(save_dir / ThumbnailName(slot))) {
    // Only a picture this program kept: another size is not shown.
    if (picture->width == kThumbnailWidth && picture->height == kThumbnailHeight) {
      info.thumbnail = std::move(*picture);
    }
  }
  return info;
}

std::vector<SlotInfo> ReadSlots(const fs::path& save_dir) {
  std::vector<SlotInfo> slots;
  for (int slot = 0; slot < kSlots; ++slot) slots.push_back(ReadSlot(save_dir, slot));
  return slots;
}

bool WriteThumbnail(const fs::path& save_dir, int slot, const host::Frame& screen,
                    std::string* error) {
  // Written whole under a name of its own and flushed, as the saved game beside it is.
  return host::WritePng(save_dir / ThumbnailName(slot), MakeThumbnail(screen), error);
}

}  // namespace pp::slots
