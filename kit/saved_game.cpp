/*
 * Converts saved games and checkpoint files between structs and bytes. Writing and reading go
 * through the same transfer function, given a ByteWriter or a ByteReader, so the field order is
 * the same both ways.
 */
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
  // The size is settled before the reader starts, so both shorter and longer files are refused and
  // no partly filled game is returned.
  if (file.size() != kSavedGameBytes) {
    return Error{"saved game is " + std::to_string(file.size()) + " bytes, not " +
                 std::to_string(kSavedGameBytes)};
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
  if (file.size() != kCheckpointFileBytes) {
    return Error{"checkpoint file is " + std::to_string(file.size()) + " bytes, not " +
                 std::to_string(kCheckpointFileBytes)};
  }
  PersonTable persons;
  ByteReader r(file);
  TransferPersonTable(r, persons);
  return persons;
}

}  // namespace pp::kit
