#pragma once
// Saved games skar0 to skar9 (348 bytes) and the checkpoint file perstmp.dat (80 bytes,
// PersonTable alone). Numbers little-endian; no header, version or checksum.
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "format/world_records.h"

namespace pp {

inline constexpr std::size_t kSavedGameBytes = 348;
inline constexpr std::size_t kCheckpointFileBytes = kPersonTableBytes;

// The play position as a saved game holds it, in file order. PersonTable is its 80 bytes for the
// engine, which keeps it so, and the person records for the kit.
template <typename Persons>
struct SavedGameLayout {
  std::uint16_t StoryPicture = 0;
  std::uint16_t StoryPictureX = 0;
  std::uint16_t StoryPictureY = 0;
  std::uint16_t StoryText = 0;
  std::array<std::uint8_t, kFlagTableBytes> FlagTable{};
  std::uint8_t PersonsMet = 0;
  std::uint16_t EpisodeNumber = 0;
  std::uint8_t CurrentPerson = 0;
  Persons PersonTable{};
  bool operator==(const SavedGameLayout&) const = default;
};
using PersonTableBytes = std::array<std::uint8_t, kPersonTableBytes>;
using SavedGameRecord = SavedGameLayout<PersonTableBytes>;

// PersonTable as bytes; a table of records brings its own TransferPersonTable.
template <typename Io, typename Bytes>
requires std::is_same_v<std::remove_const_t<Bytes>, PersonTableBytes>
void TransferPersonTable(Io& io, Bytes& persons) {
  for (auto& byte : persons) io.U8(byte);
}

// The layout, once: Io is a reader or a writer of little-endian fields (U8, U16); Record is
// const for a writer.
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
  TransferPersonTable(io, r.PersonTable);
}
static_assert(4 * 2 + kFlagTableBytes + 1 + 2 + 1 + kPersonTableBytes == kSavedGameBytes);

}  // namespace pp
