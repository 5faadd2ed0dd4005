/*
 * Converts colour tables to and from their flat 64 bytes, table by table and pair by pair, first
 * colour before second. Both directions refuse a byte above 15, so whatever the writer returns the
 * reader accepts and turns back into equal tables.
 */
#include "kit/colour_file.h"

#include <string>

namespace pp::kit {

ColourFile IdentityColourFile() {
  ColourFile colours;
  for (auto& table : colours.tables) {
    for (std::uint8_t k = 0; k < 16; ++k) table[k] = {k, k};
  }
  return colours;
}

Result<std::vector<std::uint8_t>> WriteColourFile(const ColourFile& colours) {
  std::vector<std::uint8_t> out;
  out.reserve(kColourFileBytes);
  for (const auto& table : colours.tables) {
    for (const auto& pair : table) {
      out.push_back(pair.first);
      out.push_back(pair.second);
    }
  }
  // Checked after flattening so that i is the offset in the file: the second colour of table 1's
  // entry 3 is byte 32 + 6 + 1 = 39.
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] > 15) {
      return Error{"colour file byte " + std::to_string(i) + " holds " + std::to_string(out[i]) +
                   ", not a colour 0 to 15"};
    }
  }
  return out;
}

Result<ColourFile> ReadColourFile(std::span<const std::uint8_t> file) {
  // The loops below index the file unchecked, so this must come first: 2 tables of 16 pairs take
  // exactly 64 bytes.
  if (file.size() != kColourFileBytes) {
    return Error{"colour file is " + std::to_string(file.size()) + " bytes, not 64"};
  }
  ColourFile colours;
  std::size_t i = 0;
  for (auto& table : colours.tables) {
    for (auto& pair : table) {
      pair.first = file[i++];
      pair.second = file[i++];
    }
  }
  for (std::size_t k = 0; k < file.size(); ++k) {
    if (file[k] > 15) {
      return Error{"colour file byte " + std::to_string(k) + " holds " + std::to_string(file[k]) +
                   ", not a colour 0 to 15"};
    }
  }
  return colours;
}

}  // namespace pp::kit
