/*
 * Blanks the text window and draws, erases and saves the pointer's cell for any screen whose lines
 * are found through RowAddressTable, taking byte widths, planes and register hooks from a
 * ScreenCells. Saving fills both halves of PointerSaveArea from the screen; drawing composes the
 * pointer over the second half, and erasing puts the first half back. So a save has to come before
 * a draw, and an erase must run while PointerCursor still names the cell that was saved. Each
 * pointer operation tries the card's one-step hook where there is one and otherwise goes plane by
 * plane and line by line.
 */
#include "display/screen_cells.h"

#include <algorithm>
#include <array>

#include "display/cursors.h"
#include "display/pointer_rule.h"
#include "display/text_screen.h"
#include "program/program.h"

namespace pp {
namespace {

constexpr std::uint8_t kAllPlanes = 0x0F;

// ClearTextWindow: the lines of rows 18 to 23, and its cell columns 10 to 38.
constexpr std::uint16_t kClearFirstLine = 144;
constexpr std::uint16_t kClearLastLine = 191;
constexpr std::uint16_t kClearFirstColumn = 10;
constexpr std::uint16_t kClearColumns = 29;

// A cell is 8 lines; each PointerSaveArea copy holds one per plane, plane p at cell p.
constexpr std::size_t kCellLines = 8;

// The index into RowAddressTable is not checked here, so callers test PointerCursorOnGrid first.
// With 2-byte cell lines, row 2, column 5 and k = 3 give RowAddressTable[19] + 10.
std::uint16_t PointerLineAddress(const Program& p, const ScreenCells& cells, std::size_t k) {
  const CellPosition& cell = p.input.PointerCursor;
  return static_cast<std::uint16_t>(p.display.RowAddressTable[8 * cell.row + k] +
                                    cells.cell_line_bytes * cell.column);
}

// select(plane), then each(plane, address, save_index, shape_index) for every line of the
// pointer cell in that plane, the indices those of the line's first byte; plane 3 first (a
// one-plane screen has only plane 0).
template <typename Select, typename Each>
void ForEachPointerLine(const Program& p, const ScreenCells& cells, Select select, Each each) {
  const std::size_t plane_bytes = kCellLines * cells.cell_line_bytes;
  for (int plane = cells.planes - 1; plane >= 0; --plane) {
    select(plane);
    for (std::size_t k = 0; k < kCellLines; ++k) {
      const std::size_t i = cells.cell_line_bytes * k;
      each(plane, PointerLineAddress(p, cells, k), plane_bytes * plane + i, i);
    }
  }
}

// The pointer cell's line addresses, top to bottom.
std::array<std::uint16_t, kCellLines> PointerLineAddresses(const Program& p,
                                                           const ScreenCells& cells) {
  std::array<std::uint16_t, kCellLines> addresses{};
  for (std::size_t k = 0; k < kCellLines; ++k) addresses[k] = PointerLineAddress(p, cells, k);
  return addresses;
}

// The whole cell written in the card's one step, where it has one.
bool WriteCellInOneStep(Program& p, const ScreenCells& cells,
                        std::span<const std::uint8_t, kPointerSaveCopyBytes> bytes) {
  // A missing hook and a hook that declines both give false, and the caller then writes line by
  // line.
  return cells.write_cell != nullptr && cells.write_cell(p, PointerLineAddresses(p, cells), bytes);
}

// A line's bytes to the screen: a pair at once, as a 640-pixel adapter's line is.
void WriteLine(Program& p, std::uint16_t address, std::span<const std::uint8_t> bytes) {
  if (bytes.size() == 2) {
    p.machine.memory.WriteBytePair(p.display.VideoSegment, address, bytes[0], bytes[1]);
    return;
  }
  for (std::size_t b = 0; b < bytes.size(); ++b) {
    p.machine.memory.Write8(p.display.VideoSegment, static_cast<std::uint16_t>(address + b),
                            bytes[b]);
  }
}

}  // namespace

void ClearTextWindowCells(Program& p, const ScreenCells& cells) {
  // The text screen is cleared by its own routine, without the pointer rule or any plane
  // selection.
  if (TextScreenShown(p)) {
    ClearTextScreenWindow(p);
    return;
  }
  PointerRuleBefore(p);
  // This has to follow PointerRuleBefore: erasing the pointer plane by plane ends with only plane
  // 0 selected, and the zeros would then miss the other planes.
  if (cells.planes > 1) cells.select_write_planes(p, kAllPlanes);
  const std::uint16_t first_byte = cells.cell_line_bytes * kClearFirstColumn;
  const std::uint16_t bytes = cells.cell_line_bytes * kClearColumns;
  // A line's cells written at once.
  static constexpr std::array<std::uint8_t, kMaxCellLineBytes * kClearColumns> kZeros{};
  // 58 zeros for 2-byte cell lines, 116 for 4-byte ones, which is the whole array.
  const std::span<const std::uint8_t> zeros =
      std::span(kZeros).first(std::min<std::size_t>(bytes, kZeros.size()));
  for (std::uint16_t line = kClearFirstLine; line <= kClearLastLine; ++line) {
    const auto start = static_cast<std::uint16_t>(p.display.RowAddressTable[line] + first_byte);
    p.machine.memory.WriteBlock(p.display.VideoSegment, start, zeros);
  }
  PointerRuleAfter(p);
}

void DrawPointerCell(Program& p, const ScreenCells& cells) {
  if (!PointerCursorOnGrid(p)) return;
  // The second copy is only read here, so the pointer can be drawn again from the same background.
  const std::uint8_t* composed = p.display.PointerSaveArea.data() + kPointerSaveCopyBytes;
  if (cells.write_cell != nullptr) {
    // Each plane's bytes composed as the line-by-line writes below compose them, in one pass.
    std::array<std::uint8_t, kPointerSaveCopyBytes> drawn{};
    const std::size_t plane_bytes = kCellLines * cells.cell_line_bytes;
    for (int plane = 0; plane < cells.planes; ++plane) {
      // The shape reaches only the planes in pointer_planes. With 0Eh, a background byte FFh, mask
      // 80h and shape 03h become 83h in planes 1 to 3 and 80h in plane 0.
      const std::uint8_t lit = (cells.pointer_planes & PlaneMask(plane)) != 0 ? 0xFF : 0x00;
      for (std::size_t i = 0; i < plane_bytes; ++i) {
        const std::size_t save = plane_bytes * plane + i;
        drawn[save] = static_cast<std::uint8_t>((composed[save] & cells.pointer_mask[i]) |
                                                (cells.pointer_shape[i] & lit));
      }
    }
    if (WriteCellInOneStep(p, cells, drawn)) return;
  }
  ForEachPointerLine(
      p, cells,
      [&](int plane) {
        // A one-plane screen has null hooks, so the plane count must be tested before the call.
        if (cells.planes > 1) cells.select_write_planes(p, PlaneMask(plane));
      },
      [&](int plane, std::uint16_t address, std::size_t save, std::size_t i) {
        std::array<std::uint8_t, kMaxCellLineBytes> line{};
        for (std::size_t b = 0; b < cells.cell_line_bytes; ++b) {
          line[b] = static_cast<std::uint8_t>(composed[save + b] & cells.pointer_mask[i + b]);
          if (cells.pointer_planes & PlaneMask(plane)) line[b] |= cells.pointer_shape[i + b];
        }
        WriteLine(p, address, std::span(line).first(cells.cell_line_bytes));
      });
}

void ErasePointerCell(Program& p, const ScreenCells& cells) {
  if (!PointerCursorOnGrid(p)) return;
  const std::uint8_t* saved = p.display.PointerSaveArea.data();
  // The saved bytes go back unmasked, replacing the whole cell, see-through pixels included.
  if (WriteCellInOneStep(p, cells,
                         std::span(p.display.PointerSaveArea).first<kPointerSaveCopyBytes>())) {
    return;
  }
  ForEachPointerLine(
      p, cells,
      [&](int plane) {
        if (cells.planes > 1) cells.select_write_planes(p, PlaneMask(plane));
      },
      [&](int, std::uint16_t address, std::size_t save, std::size_t) {
        WriteLine(p, address, std::span(saved + save, cells.cell_line_bytes));
      });
}

void SavePointerCell(Program& p, const ScreenCells& cells) {
  if (!PointerCursorOnGrid(p)) return;
  std::uint8_t* area = p.display.PointerSaveArea.data();
  if (cells.read_cell != nullptr) {
    const auto copy = std::span(p.display.PointerSaveArea).first<kPointerSaveCopyBytes>();
    if (cells.read_cell(p, PointerLineAddresses(p, cells), copy)) {
      // The hook fills only the first copy; the second must match it, since DrawPointerCell
      // composes from there.
      std::copy(copy.begin(), copy.end(), area + kPointerSaveCopyBytes);
      return;
    }
  }
  ForEachPointerLine(
      p, cells,
      [&](int plane) {
        // The read select takes a plane number, not a mask: plane 3 is passed as 3, where the
        // write side passes 08h.
        if (cells.planes > 1) cells.select_read_plane(p, static_cast<std::uint8_t>(plane));
      },
      [&](int, std::uint16_t address, std::size_t save, std::size_t) {
        for (std::size_t b = 0; b < cells.cell_line_bytes; ++b) {
          const std::uint8_t value = p.machine.memory.Read8(
              p.display.VideoSegment, static_cast<std::uint16_t>(address + b));
          area[save + b] = value;
          area[kPointerSaveCopyBytes + save + b] = value;
        }
      });
}

}  // namespace pp
