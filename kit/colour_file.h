#pragma once
// Colour files, one for each adapter letter (format/adapters.h): 64 bytes, ColourTable 0 then
// ColourTable 1, each 16 ColourPairs (first colour, second colour) for picture colours 0..15; a
// colour 0..15 per byte.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "format/colour_file.h"
#include "kit/result.h"

namespace pp::kit {

struct ColourPair {
  std::uint8_t first = 0;
  std::uint8_t second = 0;
  bool operator==(const ColourPair&) const = default;
};
using ColourTable = std::array<ColourPair, kPictureColours>;

struct ColourFile {
  std::array<ColourTable, kColourTables> tables{};
  bool operator==(const ColourFile&) const = default;
};

// Both tables map every picture colour k to the pair (k, k).
ColourFile IdentityColourFile();

// Fails when a colour is above 15.
Result<std::vector<std::uint8_t>> WriteColourFile(const ColourFile& colours);
// Fails unless the file is exactly 64 bytes of colours 0..15.
Result<ColourFile> ReadColourFile(std::span<const std::uint8_t> file);

}  // namespace pp::kit
