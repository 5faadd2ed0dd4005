#include "slots/slot_game.h"

#include <sys/stat.h>

#include <vector>

#include "durable/read_bounded.h"
#include "story/saved_game.h"

namespace pp::slots {

namespace fs = std::filesystem;

SlotInfo ReadSlotGame(const fs::path& save_dir, int slot) {
  SlotInfo info;
  info.slot = slot;
  const fs::path path = save_dir / SavedGameName(slot);
  // Only a regular file, never a FIFO's wait; one byte more than a saved game, so that a longer
  // file is not taken for one.
  const durable::BoundedRead file = durable::ReadBounded(path, kSavedGameBytes + 1);
  if (!file.ok()) return info;
  const std::vector<std::uint8_t> bytes(file.bytes.begin(), file.bytes.end());
  const std::optional<int> episode = SavedGameEpisode(bytes);
  if (!episode) return info;
  info.used = true;
  info.episode = *episode;
  // The file's time as the system clock has it (the standard library's file clock has no way
  // there on every library this builds with).
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) info.saved_at = SavedAtText(status.st_mtime);
  return info;
}

}  // namespace pp::slots
