#include "display/pc1512_driver.h"

#include "display/cell_colours.h"
#include "display/cursors.h"
#include "display/picture_cells.h"
#include "display/pointer_rule.h"
#include "display/pointer_tables.h"
#include "display/text_screen.h"
#include "frame/program.h"

namespace pp::pc1512 {
namespace {

constexpr std::uint16_t kModeControlPort = 0x3D8;
constexpr std::uint16_t kColourSelectPort = 0x3D9;
constexpr std::uint16_t kWriteMaskPort = 0x3DD;
constexpr std::uint16_t kReadSelectPort = 0x3DE;
// Mode control for 640-pixel graphics with the display off, and on again.
constexpr std::uint8_t kDisplayOff = 0x13;
constexpr std::uint8_t kDisplayOn = 0x1B;
// The colour select's low four bits: the monitor shows all four planes.
constexpr std::uint8_t kAllPlanesShown = 0x0F;
constexpr std::uint8_t kAllPlanes = 0x0F;

constexpr std::uint8_t kGraphicsBiosMode = 0x06;
constexpr std::uint8_t kTextBiosMode = 0x02;
// Interrupt 15h function 0Bh with BX = 7, made before leaving graphics.
constexpr std::uint8_t kLeaveGraphicsFunction = 0x0B;
constexpr std::uint16_t kLeaveGraphicsBx = 7;

constexpr std::uint16_t kLineBytes = 80;
constexpr std::uint16_t kOddLineBank = 0x2000;
constexpr std::uint16_t kClearFirstByte = 2 * kClearFirstColumn;
constexpr std::uint16_t kClearBytes = 2 * kClearColumns;

constexpr std::uint8_t PlaneMask(int plane) {
  return static_cast<std::uint8_t>(1u << plane);
}

void SetWriteMask(Program& p, std::uint8_t mask) {
  p.machine.ports.Out(kWriteMaskPort, mask);
}

// A layout of `lines` lines: plane images of 80 x lines bytes, plane 3 first, each holding its
// even lines and then its odd lines, as the screen's two line banks do.
std::size_t PlaneImageBytes(std::uint16_t lines) {
  return std::size_t{kLineBytes} * lines;
}
std::size_t BackBufferLine(int plane, std::uint16_t line, std::uint16_t lines) {
  const std::size_t half = PlaneImageBytes(lines) / 2;
  return (3 - plane) * PlaneImageBytes(lines) + (line & 1u) * half +
         std::size_t{kLineBytes} * (line / 2u);
}

PlaneWords RenderCellLine(std::span<const std::uint8_t, 32> table, PairOrder order,
                          std::span<const std::uint8_t, 4> cell_line) {
  return MakePlaneWords(MakeCellColours(table, order, cell_line));
}

void RenderIntoBackBuffer(Program& p, std::uint16_t lines) {
  const auto table = SelectedColourTable(p);
  ForEachBackBufferCell(p, lines, [&](std::uint16_t line, std::uint16_t column, auto cell_line) {
    const PlaneWords words = RenderCellLine(table, LinePairOrder(line), cell_line);
    for (int plane = 3; plane >= 0; --plane) {
      WriteBackBufferWord(p, BackBufferLine(plane, line, lines) + 2u * column, words[plane]);
    }
  });
}

// One block copy per plane and line bank, plane 3 first.
void CopyPlanes(Program& p, std::uint16_t lines) {
  const std::size_t half = PlaneImageBytes(lines) / 2;
  for (int plane = 3; plane >= 0; --plane) {
    SetWriteMask(p, PlaneMask(plane));
    const std::size_t image = (3 - plane) * PlaneImageBytes(lines);
    CopyBackBufferToScreen(p, image, 0, half);
    CopyBackBufferToScreen(p, image + half, kOddLineBank, half);
  }
}

// The video offset of line k (0 to 7) of the pointer's cell.
std::uint16_t PointerLineAddress(const Program& p, int k) {
  const CellPosition& cell = p.input.PointerCursor;
  return static_cast<std::uint16_t>(p.display.RowAddressTable[8 * cell.row + k] + 2 * cell.column);
}

}  // namespace

void SetGraphicsMode(Program& p) {
  // The BIOS clears the planes.
  p.machine.bios.SetVideoMode(kGraphicsBiosMode);
  p.machine.ports.Out(kColourSelectPort, kAllPlanesShown);
  p.input.PointerVisible = 0;
  for (std::uint16_t y = 0; y < kScreenLines; ++y) {
    p.display.RowAddressTable[y] =
        static_cast<std::uint16_t>(kLineBytes * (y / 2) + (y & 1u) * kOddLineBank);
  }
  p.display.text_mode = 0;
}

void RestoreTextMode(Program& p) {
  // What the machine does with the call is its own business; nothing is read back.
  p.machine.bios.SystemServices(kLeaveGraphicsFunction, kLeaveGraphicsBx);
  p.machine.bios.SetVideoMode(kTextBiosMode);
  p.input.PointerVisible = 0;
  p.display.text_mode = 1;
}

void DrawPictureAt(Program& p, std::uint16_t x, std::uint16_t y, std::uint16_t width,
                   std::uint16_t height) {
  PointerRuleBefore(p);
  const auto table = SelectedColourTable(p);
  ForEachPictureAtCell(
      p, x, y, width, height, [&](std::uint16_t line, std::uint16_t column, auto cell_line) {
        const PlaneWords words = RenderCellLine(table, LinePairOrder(line), cell_line);
        const auto address =
            static_cast<std::uint16_t>(p.display.RowAddressTable[line] + 2 * column);
        for (int plane = 3; plane >= 0; --plane) {
          SetWriteMask(p, PlaneMask(plane));
          WriteScreenWord(p, address, words[plane]);
        }
      });
  PointerRuleAfter(p);
}

void DrawChar(Program& p, std::uint16_t glyph) {
  if (TextScreenShown(p)) {
    DrawTextScreenChar(p, glyph);
    return;
  }
  if (TextCursorOnGrid(p)) {
    const std::array<std::uint16_t, 8> glyph_lines = DoubledGlyph(glyph);
    PointerRuleBefore(p);
    const CellPosition& cell = p.text.TextCursor;
    for (int k = 0; k < 8; ++k) {
      const auto address =
          static_cast<std::uint16_t>(p.display.RowAddressTable[8 * cell.row + k] + 2 * cell.column);
      SetWriteMask(p, kAllPlanes);
      WriteScreenWord(p, address, 0);
      // The low four bits of the colour pick the planes the glyph's pixels are set in.
      SetWriteMask(p, p.text.TextColour);
      WriteScreenWord(p, address, glyph_lines[k]);
    }
    PointerRuleAfter(p);
  }
  AdvanceTextCursor(p);
}

void ShowPictureWindow(Program& p) {
  PointerRuleBefore(p);
  CopyPlanes(p, kPictureWindowLines);
  PointerRuleAfter(p);
}

void DrawPictureWindow(Program& p) {
  RenderIntoBackBuffer(p, kPictureWindowLines);
}

void DrawFullScreenPicture(Program& p) {
  RenderIntoBackBuffer(p, kScreenLines);
}

void ShowFullScreen(Program& p) {
  PointerRuleBefore(p);
  // The display is off while the whole screen changes, so it appears at once.
  p.machine.ports.Out(kModeControlPort, kDisplayOff);
  CopyPlanes(p, kScreenLines);
  p.machine.ports.Out(kModeControlPort, kDisplayOn);
  PointerRuleAfter(p);
}

void ClearTextWindow(Program& p) {
  if (TextScreenShown(p)) {
    ClearTextScreenWindow(p);
    return;
  }
  PointerRuleBefore(p);
  SetWriteMask(p, kAllPlanes);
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
    SetWriteMask(p, PlaneMask(plane));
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
    SetWriteMask(p, PlaneMask(plane));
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
    p.machine.ports.Out(kReadSelectPort, static_cast<std::uint8_t>(plane));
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

}  // namespace pp::pc1512
