#pragma once
// Text store and renderer state.
#include <array>
#include <cstdint>
#include <span>

namespace pp {

// A character cell of the 40 x 25 grid.
struct CellPosition {
  std::uint16_t row = 0;
  std::uint16_t column = 0;
};

struct TextState {
  std::uint16_t TextStoreSegment = 0;  // DOS block of 500 paragraphs
  std::span<std::uint8_t> TextStore;   // the same block, 8000 bytes
  std::array<std::uint16_t, 123> TextIndex{};
  std::uint16_t EpisodeTextStart = 0;
  // The offset just behind the last byte loaded into TextStore; a text starting there or later
  // has nothing behind it.
  std::uint16_t LoadedTextEnd = 0;
  CellPosition TextCursor;
  // The start of the current line: set by the position code, stepped down by the new-line code.
  CellPosition TextLineStart;
  std::uint8_t TextColour = 15;
  // 1 while the save and load commands show their prompt; text 11 is shown only then.
  std::uint8_t SlotDialogActive = 0;
  // 1 until start-up shows the pointer; while 1, RenderText leaves the pointer alone.
  std::uint8_t StartupPhase = 1;
};

}  // namespace pp
