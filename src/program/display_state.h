#pragma once
// Driver table, screen geometry, colour model and the drivers' work areas.
#include <array>
#include <cstdint>
#include <span>

#include "format/colour_file.h"
#include "format/screen.h"
#include "program/display_driver.h"

namespace pp {

// Each copy of PointerSaveArea: room for the largest, the EGA's four planes of 8 lines x 2 bytes.
inline constexpr std::size_t kPointerSaveCopyBytes = 64;

// The plane bits of the four screen pixels each byte of a cell line gives, for one colour table
// and both pair orders: plane p's four bits at bits 16p + 12 to 16p + 15, the leftmost pixel
// highest, where the first byte's pixels go in plane p's word. Worked out again whenever another
// table is drawn with; in no file.
struct CellLinePlaneBits {
  bool made = false;
  std::array<std::uint8_t, 32> table{};
  std::array<std::array<std::uint64_t, 256>, 2> bits{};  // [left colour of the pair][byte]
};

struct DisplayState {
  // The EGA driver until SelectDisplayDriver picks another.
  DisplayDriver Driver = DefaultDisplayDriver();
  std::uint16_t VideoSegment = 0xA000;
  std::uint16_t BackBufferSize = 4000;  // paragraphs
  std::uint16_t LineBufferSize = 4000;  // paragraphs
  std::uint16_t BackBufferSegment = 0;
  std::span<std::uint8_t> BackBuffer;
  std::array<std::uint16_t, kScreenLines> RowAddressTable{};
  // As loaded: shifted into bits 7 to 4 for every adapter but the Tandy.
  std::array<std::uint8_t, kColourFileBytes> ColourFile{};
  // Two copies of the pointer cell's screen bytes: the first is put back by ErasePointer, the
  // second is what DrawPointer composes from. Each driver uses the start of each copy.
  std::array<std::uint8_t, 2 * kPointerSaveCopyBytes> PointerSaveArea{};
  // 1 while the adapter shows text: before the first SetGraphicsMode and after RestoreTextMode.
  // The disk-error prompt can come then, and is written into the text screen.
  std::uint8_t text_mode = 1;
  // Where the adapter's 80 x 25 text screen lies (B000h on the Hercules).
  std::uint16_t text_screen_segment = 0xB800;
  CellLinePlaneBits plane_bits;
};

}  // namespace pp
