#pragma once
// Saved games skar0..skar9 (348 bytes) and the checkpoint file perstmp.dat (80 bytes, the
// PersonTable alone). Numbers little-endian; no header, version or checksum.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "kit/result.h"
#include "kit/world_records.h"

namespace pp::kit {

inline constexpr std::size_t kSavedGameSize = 348;
inline constexpr std::size_t kCheckpointFileSize = kPersonTableSize;

struct SavedGame {
  std::uint16_t StoryPicture = 0;
  std::uint16_t StoryPictureX = 0;
  std::uint16_t StoryPictureY = 0;
  std::uint16_t StoryText = 0;
  std::array<std::uint8_t, kFlagTableSize> FlagTable{};
  std::uint8_t PersonsMet = 0;
  std::uint16_t EpisodeNumber = 0;
  std::uint8_t CurrentPerson = 0;
  PersonTable persons{};
  bool operator==(const SavedGame&) const = default;
};

template <typename Io, typename Game>
void TransferSavedGame(Io& io, Game& g) {
  io.U16(g.StoryPicture);
  io.U16(g.StoryPictureX);
  io.U16(g.StoryPictureY);
  io.U16(g.StoryText);
  for (auto& flag : g.FlagTable) io.U8(flag);
  io.U8(g.PersonsMet);
  io.U16(g.EpisodeNumber);
  io.U8(g.CurrentPerson);
  TransferPersonTable(io, g.persons);
}

std::vector<std::uint8_t> WriteSavedGame(const SavedGame& game);
// Fails unless the file is exactly 348 bytes (the engine would leave the fields a short file
// does not reach as they were).
Result<SavedGame> ReadSavedGame(std::span<const std::uint8_t> file);

std::vector<std::uint8_t> WriteCheckpointFile(const PersonTable& persons);
// Fails unless the file is exactly 80 bytes.
Result<PersonTable> ReadCheckpointFile(std::span<const std::uint8_t> file);

}  // namespace pp::kit
