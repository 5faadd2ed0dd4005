#include "display/ega_driver.h"

#include <algorithm>
#include <array>
#include <span>

#include "display/cell_colours.h"
#include "display/cursors.h"
#include "display/pointer_rule.h"
#include "display/pointer_tables.h"
#include "display/text_screen.h"
#include "frame/program.h"
#include "interaction/font.h"

namespace pp::ega {
namespace {

constexpr std::uint16_t kSequencerPort = 0x3C4;
constexpr std::uint8_t kMapMaskIndex = 2;
constexpr std::uint16_t kGraphicsControllerPort = 0x3CE;
constexpr std::uint8_t kReadMapSelectIndex = 4;
constexpr std::uint8_t kAllPlanes = 0x0F;

constexpr std::uint8_t kGraphicsBiosMode = 0x0E;
constexpr std::uint8_t kTextBiosMode = 0x03;
// Bits 4 and 5 of the equipment byte name the initial video mode.
constexpr std::uint8_t kEquipmentVideoBits = 0x30;

constexpr std::uint16_t kLineBytes = 80;
// BackBuffer plane images, plane 3 first.
constexpr std::size_t kWindowPlaneBytes = kPictureWindowLines * kLineBytes;  // 11520
constexpr std::size_t kFullPlaneBytes = kScreenLines * kLineBytes;           // 16000
// The first and last lines of ClearTextWindow (rows 18 to 23), and its byte span (columns 10-38).
constexpr std::uint16_t kClearFirstLine = 144;
constexpr std::uint16_t kClearLastLine = 191;
constexpr std::uint16_t kClearFirstByte = 20;
constexpr std::uint16_t kClearBytes = 58;

constexpr std::uint8_t PlaneMask(int plane) {
  return static_cast<std::uint8_t>(1u << plane);
}

void SetMapMask(Program& p, std::uint8_t mask) {
  WriteIndexedPort(p, kSequencerPort, kMapMaskIndex, mask);
}

void SetReadMapSelect(Program& p, std::uint8_t plane) {
  WriteIndexedPort(p, kGraphicsControllerPort, kReadMapSelectIndex, plane);
}

void ClearVideoBits(Program& p) {
  p.machine.bios.SetEquipmentByte(
      static_cast<std::uint8_t>(p.machine.bios.EquipmentByte() & ~kEquipmentVideoBits));
}

// A 16-bit screen word goes out high byte first: the left eight screen pixels at the lower byte.
void WriteScreenWord(Program& p, std::uint16_t offset, std::uint16_t word) {
  p.machine.memory.Write8(p.display.VideoSegment, offset, static_cast<std::uint8_t>(word >> 8));
  p.machine.memory.Write8(p.display.VideoSegment, static_cast<std::uint16_t>(offset + 1),
                          static_cast<std::uint8_t>(word & 0xFF));
}

void WriteBackBufferWord(Program& p, std::size_t offset, std::uint16_t word) {
  std::span<std::uint8_t> back = p.display.BackBuffer;
  if (offset + 1 >= back.size()) return;
  back[offset] = static_cast<std::uint8_t>(word >> 8);
  back[offset + 1] = static_cast<std::uint8_t>(word & 0xFF);
}

// The 4 LineBuffer bytes of a cell line, if LineBuffer holds them all.
bool HasCellLine(const Program& p, std::size_t offset) {
  return offset + 4 <= p.pictures.LineBuffer.size();
}
std::span<const std::uint8_t, 4> CellLineAt(const Program& p, std::size_t offset) {
  return std::span<const std::uint8_t>(p.pictures.LineBuffer).subspan(offset).first<4>();
}

// Plane words of one cell line, indexed by plane number; bit 15 is the leftmost screen pixel.
using PlaneWords = std::array<std::uint16_t, 4>;

// Rendering one cell line: colours through the ColourTable in the line's pair order, then bit
// 4 + p of each colour byte into the plane-p word.
PlaneWords RenderCellLine(std::span<const std::uint8_t, 32> table, PairOrder order,
                          std::span<const std::uint8_t, 4> cell_line) {
  const CellColours colours = MakeCellColours(table, order, cell_line);
  PlaneWords words{};
  for (int i = 0; i < 16; ++i) {
    for (int plane = 0; plane < 4; ++plane) {
      const unsigned bit = (colours[i] >> (4 + plane)) & 1u;
      words[plane] = static_cast<std::uint16_t>(words[plane] | bit << (15 - i));
    }
  }
  return words;
}

// DrawPictureWindow and DrawFullScreenPicture: a 40-column picture of `lines` lines into
// BackBuffer plane images of `plane_bytes` each, plane 3 first.
void RenderIntoBackBuffer(Program& p, std::uint16_t lines, std::size_t plane_bytes) {
  const auto table = SelectedColourTable(p);
  const std::size_t column_bytes = 4u * lines;
  for (std::uint16_t line = 0; line < lines; ++line) {
    const PairOrder order = LinePairOrder(line);
    for (std::uint16_t column = 0; column < kScreenColumns; ++column) {
      const std::size_t source = column_bytes * column + 4u * line;
      if (!HasCellLine(p, source)) continue;
      const PlaneWords words = RenderCellLine(table, order, CellLineAt(p, source));
      for (int plane = 3; plane >= 0; --plane) {
        const std::size_t target = (3 - plane) * plane_bytes + kLineBytes * line + 2u * column;
        WriteBackBufferWord(p, target, words[plane]);
      }
    }
  }
}

// ShowPictureWindow and ShowFullScreen: one block copy per plane, plane 3 first.
void ShowPlanes(Program& p, std::size_t plane_bytes) {
  PointerRuleBefore(p);
  const std::span<const std::uint8_t> back = p.display.BackBuffer;
  for (int plane = 3; plane >= 0; --plane) {
    SetMapMask(p, PlaneMask(plane));
    const std::size_t start = (3 - plane) * plane_bytes;
    const std::size_t count = start < back.size() ? std::min(plane_bytes, back.size() - start) : 0;
    for (std::size_t i = 0; i < count; ++i) {
      p.machine.memory.Write8(p.display.VideoSegment, static_cast<std::uint16_t>(i),
                              back[start + i]);
    }
  }
  PointerRuleAfter(p);
}

// The video offset of line k (0 to 7) of the pointer's cell.
std::uint16_t PointerLineAddress(const Program& p, int k) {
  const CellPosition& cell = p.input.PointerCursor;
  return static_cast<std::uint16_t>(p.display.RowAddressTable[8 * cell.row + k] + 2 * cell.column);
}

}  // namespace

void SetGraphicsMode(Program& p) {
  ClearVideoBits(p);
  // The BIOS clears the planes.
  p.machine.bios.SetVideoMode(kGraphicsBiosMode);
  p.input.PointerVisible = 0;
  for (std::uint16_t y = 0; y < kScreenLines; ++y) {
    p.display.RowAddressTable[y] = static_cast<std::uint16_t>(kLineBytes * y);
  }
  p.display.text_mode = 0;
}

void RestoreTextMode(Program& p) {
  ClearVideoBits(p);
  p.machine.bios.SetVideoMode(kTextBiosMode);
  p.machine.bios.SetCursorShape(6, 7);
  p.input.PointerVisible = 0;
  p.display.text_mode = 1;
}

void DrawPictureAt(Program& p, std::uint16_t x, std::uint16_t y, std::uint16_t width,
                   std::uint16_t height) {
  PointerRuleBefore(p);
  const auto table = SelectedColourTable(p);
  const std::uint32_t first_column = x / 8u;
  const std::uint32_t columns = width / 8u;
  // Clipped to the screen's lines and columns, and to what LineBuffer holds: a picture that does
  // not fit is drawn only where it does.
  const std::uint32_t end_line = std::min<std::uint32_t>(std::uint32_t{y} + height, kScreenLines);
  const std::uint32_t end_column = std::min<std::uint32_t>(first_column + columns, kScreenColumns);
  for (std::uint32_t line = y; line < end_line; ++line) {
    const PairOrder order = LinePairOrder(line);
    const std::uint16_t row_address = p.display.RowAddressTable[line];
    for (std::uint32_t column = first_column; column < end_column; ++column) {
      const std::size_t source =
          std::size_t{4} * height * (column - first_column) + 4u * (line - y);
      if (!HasCellLine(p, source)) continue;
      const PlaneWords words = RenderCellLine(table, order, CellLineAt(p, source));
      const auto address = static_cast<std::uint16_t>(row_address + 2 * column);
      for (int plane = 3; plane >= 0; --plane) {
        SetMapMask(p, PlaneMask(plane));
        WriteScreenWord(p, address, words[plane]);
      }
    }
  }
  PointerRuleAfter(p);
}

void DrawChar(Program& p, std::uint16_t glyph) {
  if (TextScreenShown(p)) {
    DrawTextScreenChar(p, glyph);
    return;
  }
  if (TextCursorOnGrid(p)) {
    // Each font bit doubled: logical pixels are two screen pixels wide.
    const std::span<const std::uint8_t, 8> font = FontGlyph(glyph);
    std::array<std::uint16_t, 8> glyph_lines{};
    for (int k = 0; k < 8; ++k) {
      for (int bit = 0; bit < 8; ++bit) {
        if (font[k] & (0x80u >> bit)) {
          glyph_lines[k] = static_cast<std::uint16_t>(glyph_lines[k] | 0xC000u >> (2 * bit));
        }
      }
    }
    PointerRuleBefore(p);
    const CellPosition& cell = p.text.TextCursor;
    for (int k = 0; k < 8; ++k) {
      const auto address =
          static_cast<std::uint16_t>(p.display.RowAddressTable[8 * cell.row + k] + 2 * cell.column);
      SetMapMask(p, kAllPlanes);
      WriteScreenWord(p, address, 0);
      // The low four bits of the colour pick the planes the glyph's pixels are set in.
      SetMapMask(p, p.text.TextColour);
      WriteScreenWord(p, address, glyph_lines[k]);
    }
    PointerRuleAfter(p);
  }
  AdvanceTextCursor(p);
}

void ShowPictureWindow(Program& p) {
  ShowPlanes(p, kWindowPlaneBytes);
}

void DrawPictureWindow(Program& p) {
  RenderIntoBackBuffer(p, kPictureWindowLines, kWindowPlaneBytes);
}

void DrawFullScreenPicture(Program& p) {
  RenderIntoBackBuffer(p, kScreenLines, kFullPlaneBytes);
}

void ShowFullScreen(Program& p) {
  ShowPlanes(p, kFullPlaneBytes);
}

void ClearTextWindow(Program& p) {
  if (TextScreenShown(p)) {
    ClearTextScreenWindow(p);
    return;
  }
  PointerRuleBefore(p);
  SetMapMask(p, kAllPlanes);
  for (std::uint16_t line = kClearFirstLine; line <= kClearLastLine; ++line) {
    const std::uint16_t start = p.display.RowAddressTable[line] + kClearFirstByte;
    for (std::uint16_t i = 0; i < kClearBytes; ++i) {
      p.machine.memory.Write8(p.display.VideoSegment, static_cast<std::uint16_t>(start + i), 0);
    }
  }
  PointerRuleAfter(p);
}

void DrawPointer(Program& p) {
  if (!PointerCursorOnGrid(p)) return;
  const std::uint8_t* composed = p.display.PointerSaveArea.data() + kPointerSaveCopyBytes;
  for (int plane = 3; plane >= 0; --plane) {
    SetMapMask(p, PlaneMask(plane));
    // The shape's pixels are colour 14: set in planes 3, 2 and 1, clear in plane 0.
    const bool lit = plane != 0;
    for (int k = 0; k < 8; ++k) {
      const std::uint16_t address = PointerLineAddress(p, k);
      for (int b = 0; b < 2; ++b) {
        const int i = 2 * k + b;
        std::uint8_t value = composed[16 * plane + i] & kPointerMask[i];
        if (lit) value |= kPointerShape[i];
        p.machine.memory.Write8(p.display.VideoSegment, static_cast<std::uint16_t>(address + b),
                                value);
      }
    }
  }
}

void ErasePointer(Program& p) {
  if (!PointerCursorOnGrid(p)) return;
  const std::uint8_t* saved = p.display.PointerSaveArea.data();
  for (int plane = 3; plane >= 0; --plane) {
    SetMapMask(p, PlaneMask(plane));
    for (int k = 0; k < 8; ++k) {
      const std::uint16_t address = PointerLineAddress(p, k);
      for (int b = 0; b < 2; ++b) {
        p.machine.memory.Write8(p.display.VideoSegment, static_cast<std::uint16_t>(address + b),
                                saved[16 * plane + 2 * k + b]);
      }
    }
  }
}

void SavePointerBackground(Program& p) {
  if (!PointerCursorOnGrid(p)) return;
  std::uint8_t* area = p.display.PointerSaveArea.data();
  for (int plane = 3; plane >= 0; --plane) {
    SetReadMapSelect(p, static_cast<std::uint8_t>(plane));
    for (int k = 0; k < 8; ++k) {
      const std::uint16_t address = PointerLineAddress(p, k);
      for (int b = 0; b < 2; ++b) {
        const std::uint8_t value =
            p.machine.memory.Read8(p.display.VideoSegment, static_cast<std::uint16_t>(address + b));
        area[16 * plane + 2 * k + b] = value;
        area[kPointerSaveCopyBytes + 16 * plane + 2 * k + b] = value;
      }
    }
  }
}

}  // namespace pp::ega
