#include "slots/slot_files.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>

#include "host/png_writer.h"
#include "story/saved_game.h"

namespace pp::slots {

namespace fs = std::filesystem;

SlotInfo ReadSlot(const fs::path& save_dir, int slot) {
  SlotInfo info;
  info.slot = slot;
  const fs::path path = save_dir / SavedGameName(slot);
  std::ifstream in(path, std::ios::binary);
  if (!in) return info;
  // One byte more than a saved game, so a longer file is not taken for one.
  std::vector<std::uint8_t> bytes(kSavedGameBytes + 1);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  const std::optional<int> episode = SavedGameEpisode(bytes);
  if (!episode) return info;
  info.used = true;
  info.episode = *episode;
  std::error_code ec;
  const fs::file_time_type written = fs::last_write_time(path, ec);
  if (!ec) {
    const auto system = std::chrono::file_clock::to_sys(written);
    info.saved_at = SavedAtText(std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(system)));
  }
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
  const fs::path target = save_dir / ThumbnailName(slot);
  const fs::path temporary = save_dir / (ThumbnailName(slot) + ".tmp");
  if (!host::WritePng(temporary, MakeThumbnail(screen), error)) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
  }
  std::error_code ec;
  fs::rename(temporary, target, ec);
  if (ec) {
    *error = target.string() + ": " + ec.message();
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace pp::slots
