#pragma once
// The text markup, read once for both drawing a text and telling its words without drawing.
#include <cstddef>
#include <cstdint>
#include <span>

#include "format/text_file.h"

namespace pp {

// Reads the text at `at` up to its end marker (or the end of the store, which also ends a code
// whose parameters are cut off), calling the sink's NewLine(), Colour(index) with the index the
// colour byte gives, Position(row, column) with the position code's cell (both taken modulo
// 256), and Character(code) for every other byte.
template <typename Sink>
void ReadMarkup(std::span<const std::uint8_t> store, std::size_t at, Sink& sink) {
  while (at < store.size()) {
    const std::uint8_t b = store[at++];
    if (b == kTextEnd) return;
    if (b == kTextNewLine) {
      sink.NewLine();
    } else if (b == kTextColourCode) {
      if (at >= store.size()) return;
      const std::uint8_t c = store[at++];
      sink.Colour(static_cast<std::uint8_t>(c >= kColourCodeBase ? c - kColourCodeBase
                                                                 : c - kColourCodeBase15));
    } else if (b == kTextPositionCode) {
      if (store.size() - at < 2) return;
      const auto row = static_cast<std::uint8_t>(store[at] - kPositionRowBase);
      const auto column = static_cast<std::uint8_t>(store[at + 1] - kPositionColumnBase);
      at += 2;
      sink.Position(row, column);
    } else {
      sink.Character(b);
    }
  }
}

}  // namespace pp
