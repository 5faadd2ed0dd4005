#pragma once
// The cells every graphics driver reaches through RowAddressTable the same way: the text window
// that ClearTextWindow blanks and the pointer's cell, one or four planes deep.
#include <cstddef>
#include <cstdint>
#include <span>

#include "display/pointer_tables.h"
#include "platform/ega.h"
#include "program/display_state.h"

namespace pp {

struct Program;

// The widest cell line, the Tandy's.
inline constexpr std::size_t kMaxCellLineBytes = 4;

// A driver's cell geometry and, for a planar screen, the registers that pick the planes.
struct ScreenCells {
  // Bytes of one cell line: 2 on the 640-pixel adapters, 4 on the Tandy.
  std::uint16_t cell_line_bytes;
  // 4 behind plane registers, or 1 with no registers (the two hooks are then unused).
  int planes;
  // The write mask: the planes (bits 0 to 3) the next writes reach.
  void (*select_write_planes)(Program&, std::uint8_t mask);
  // The one plane the next reads see.
  void (*select_read_plane)(Program&, std::uint8_t plane);
  // How many cell lines of `words` masked words each write_masked_lines can store from now on
  // with no tick falling among their register writes: 0 where it cannot. Null where there is no
  // such step.
  std::size_t (*masked_lines_room)(Program&, std::size_t words);
  // Cell lines at `addresses`, each of writes.size() / addresses.size() words behind their write
  // masks, leaving the machine as selecting each mask and writing its word would, in one step;
  // false, with nothing done, where it cannot (the writes are then made one by one).
  bool (*write_masked_lines)(Program&, std::span<const std::uint16_t> addresses,
                             std::span<const platform::MaskedWord> writes);
  // The pointer's cell in every plane, 16 bytes a plane (plane p at 16 p), read from or written
  // to the lines at `addresses`, leaving the machine as selecting each plane, plane 3 first, and
  // moving its lines would, in one step; false where it cannot. Null where there is no such step.
  bool (*read_cell)(Program&, std::span<const std::uint16_t, 8> addresses,
                    std::span<std::uint8_t, 64> bytes);
  bool (*write_cell)(Program&, std::span<const std::uint16_t, 8> addresses,
                     std::span<const std::uint8_t, 64> bytes);
  // The pointer, one cell of 8 lines: lit pixels and the see-through mask, cell_line_bytes a line.
  std::span<const std::uint8_t> pointer_shape;
  std::span<const std::uint8_t> pointer_mask;
  // The planes the shape is set in (its colour); the others keep only the masked background.
  std::uint8_t pointer_planes;
};

// One plane and no registers, the pointer's pixels set in it.
constexpr ScreenCells OnePlaneCells(std::uint16_t cell_line_bytes,
                                    std::span<const std::uint8_t> pointer_shape,
                                    std::span<const std::uint8_t> pointer_mask) {
  return {.cell_line_bytes = cell_line_bytes,
          .planes = 1,
          .select_write_planes = nullptr,
          .select_read_plane = nullptr,
          .masked_lines_room = nullptr,
          .write_masked_lines = nullptr,
          .read_cell = nullptr,
          .write_cell = nullptr,
          .pointer_shape = pointer_shape,
          .pointer_mask = pointer_mask,
          .pointer_planes = 0x01};
}

// Four planes of 2-byte cell lines behind these registers. The pointer's pixels are colour 14:
// set in planes 3, 2 and 1, clear in plane 0.
constexpr ScreenCells FourPlaneCells(
    void (*select_write_planes)(Program&, std::uint8_t),
    void (*select_read_plane)(Program&, std::uint8_t),
    std::size_t (*masked_lines_room)(Program&, std::size_t) = nullptr,
    bool (*write_masked_lines)(Program&, std::span<const std::uint16_t>,
                               std::span<const platform::MaskedWord>) = nullptr,
    bool (*read_cell)(Program&, std::span<const std::uint16_t, 8>,
                      std::span<std::uint8_t, 64>) = nullptr,
    bool (*write_cell)(Program&, std::span<const std::uint16_t, 8>,
                       std::span<const std::uint8_t, 64>) = nullptr) {
  return {.cell_line_bytes = 2,
          .planes = 4,
          .select_write_planes = select_write_planes,
          .select_read_plane = select_read_plane,
          .masked_lines_room = masked_lines_room,
          .write_masked_lines = write_masked_lines,
          .read_cell = read_cell,
          .write_cell = write_cell,
          .pointer_shape = kPointerShape,
          .pointer_mask = kPointerMask,
          .pointer_planes = 0x0E};
}

// The write mask of one plane.
constexpr std::uint8_t PlaneMask(int plane) {
  return static_cast<std::uint8_t>(1u << plane);
}

// Whether both PointerSaveArea copies hold a cell of every plane, the pointer tables a cell, and
// a cell line fits kMaxCellLineBytes.
constexpr bool FitsPointerCell(const ScreenCells& cells) {
  const std::size_t cell_bytes = std::size_t{8} * cells.cell_line_bytes;
  return cells.cell_line_bytes <= kMaxCellLineBytes &&
         cells.planes * cell_bytes <= kPointerSaveCopyBytes &&
         cells.pointer_shape.size() >= cell_bytes && cells.pointer_mask.size() >= cell_bytes;
}

// ClearTextWindow's graphics part: rows 18 to 23, columns 10 to 38 in colour 0, all planes.
void ClearTextWindowCells(Program& p, const ScreenCells& cells);

// The pointer at PointerCursor, composed from the second PointerSaveArea copy.
void DrawPointerCell(Program& p, const ScreenCells& cells);
// The first PointerSaveArea copy back into the pointer's cell.
void ErasePointerCell(Program& p, const ScreenCells& cells);
// The pointer cell's screen bytes into both PointerSaveArea copies, plane 3 read first.
void SavePointerCell(Program& p, const ScreenCells& cells);

}  // namespace pp
