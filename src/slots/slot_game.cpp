#include "slots/slot_game.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "story/saved_game.h"

namespace pp::slots {

namespace fs = std::filesystem;

SlotInfo ReadSlotGame(const fs::path& save_dir, int slot) {
  SlotInfo info;
  info.slot = slot;
  const fs::path path = save_dir / SavedGameName(slot);
  // (stdio rather than a stream: the web page's module stays without the streams library.)
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return info;
  // One byte more than a saved game, so a longer file is not taken for one.
  std::vector<std::uint8_t> bytes(kSavedGameBytes + 1);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  std::fclose(file);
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
