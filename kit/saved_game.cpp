#include "kit/saved_game.h"

#include <string>

#include "kit/byte_io.h"

namespace pp::kit {

std::vector<std::uint8_t> WriteSavedGame(const SavedGame& game) {
  ByteWriter w;
  TransferSavedGame(w, game);
  return w.Take();
}

Result<SavedGame> ReadSavedGame(std::span<const std::uint8_t> file) {
  if (file.size() != kSavedGameSize) {
    return Error{"saved game is " + std::to_string(file.size()) + " bytes, not " +
                 std::to_string(kSavedGameSize)};
  }
  SavedGame game;
  ByteReader r(file);
  TransferSavedGame(r, game);
  return game;
}

std::vector<std::uint8_t> WriteCheckpointFile(const PersonTable& persons) {
  ByteWriter w;
  TransferPersonTable(w, persons);
  return w.Take();
}

Result<PersonTable> ReadCheckpointFile(std::span<const std::uint8_t> file) {
  if (file.size() != kCheckpointFileSize) {
    return Error{"checkpoint file is " + std::to_string(file.size()) + " bytes, not " +
                 std::to_string(kCheckpointFileSize)};
  }
  PersonTable persons;
  ByteReader r(file);
  TransferPersonTable(r, persons);
  return persons;
}

}  // namespace pp::kit
