// The plane words of a cell line by table lookups against the same words worked out colour by
// colour, for colour tables that change between lines.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "display/cell_colours.h"
#include "display/picture_cells.h"

namespace pp {
namespace {

// A colour table as the loader leaves it: colour numbers in bits 7 to 4, noise below.
std::array<std::uint8_t, 32> Table(std::uint32_t seed) {
  std::array<std::uint8_t, 32> table{};
  for (std::uint32_t i = 0; i < table.size(); ++i) {
    table[i] = static_cast<std::uint8_t>(((i + seed) * 2654435761u) >> 21);
  }
  return table;
}

TEST(CellLineWordsTest, LookupsGiveTheWordsOfEveryColourOfEveryLine) {
  CellLinePlaneBits cache;
  // Two tables in turn, as the day and night sets are, then the first again.
  for (const std::uint32_t seed : {1u, 7u, 1u}) {
    SCOPED_TRACE(seed);
    const std::array<std::uint8_t, 32> table = Table(seed);
    for (std::uint32_t line = 0; line < 2; ++line) {
      const PairOrder order = LinePairOrder(line);
      // Every byte value in every place of the cell line.
      for (std::uint32_t i = 0; i < 256 * 4; ++i) {
        std::array<std::uint8_t, 4> cell_line = {0x5A, 0xC3, 0x0F, 0xF0};
        cell_line[i % 4] = static_cast<std::uint8_t>(i / 4);
        const PlaneWords expected = MakePlaneWords(MakeCellColours(table, order, cell_line));
        ASSERT_EQ(CellLinePlaneWords(cache, table, order, cell_line), expected)
            << "line " << line << ", byte " << i % 4 << " = " << i / 4;
      }
    }
  }
}

}  // namespace
}  // namespace pp
