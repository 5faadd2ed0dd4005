#pragma once
// The saved game's 348-byte record, with one routine for the reader and the writer, and the
// file replacement that never loses the file it replaces.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "frame/program.h"
#include "story/checkpoint_state.h"

namespace pp {

inline constexpr std::size_t kSavedGameBytes = 348;
inline constexpr std::size_t kFlagTableBytes = 256;

// The play position as a saved game holds it, in file order.
struct SavedGameRecord {
  std::uint16_t StoryPicture = 0;
  std::uint16_t StoryPictureX = 0;
  std::uint16_t StoryPictureY = 0;
  std::uint16_t StoryText = 0;
  std::array<std::uint8_t, kFlagTableBytes> FlagTable{};
  std::uint8_t PersonsMet = 0;
  std::uint16_t EpisodeNumber = 0;
  std::uint8_t CurrentPerson = 0;
  std::array<std::uint8_t, kPersonTableBytes> PersonTable{};
};

// The layout, once: Io is a reader or a writer of little-endian fields; Record is const for a
// writer.
template <typename Io, typename Record>
void TransferSavedGame(Io& io, Record& r) {
  io.U16(r.StoryPicture);
  io.U16(r.StoryPictureX);
  io.U16(r.StoryPictureY);
  io.U16(r.StoryText);
  for (auto& flag : r.FlagTable) io.U8(flag);
  io.U8(r.PersonsMet);
  io.U16(r.EpisodeNumber);
  io.U8(r.CurrentPerson);
  for (auto& byte : r.PersonTable) io.U8(byte);
}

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
