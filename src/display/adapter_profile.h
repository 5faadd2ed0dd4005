#pragma once
// What tells one adapter's driver from another's, as data: where each screen line lies, how
// BackBuffer holds a picture and goes out to the screen, how the screen's pixels are drawn, the
// pointer's cell, and the few operations that truly differ (entering and leaving graphics).
// driver.cpp builds every adapter's driver table from its profile. Private to src/display/.
#include <cstddef>
#include <cstdint>

#include "display/screen_cells.h"
#include "format/adapters.h"

namespace pp {

struct Program;

// Screen line y (0 to 199) starts at bank_bytes x ((y + first_line) % banks) + line_bytes x
// ((y + first_line) / banks) + first_byte of video memory.
struct RowLayout {
  std::uint16_t line_bytes;
  std::uint16_t banks;
  std::uint16_t bank_bytes;
  std::uint16_t first_line;
  std::uint16_t first_byte;
};
constexpr std::uint16_t RowAddress(const RowLayout& rows, std::uint16_t y) {
  const std::uint32_t v = std::uint32_t{y} + rows.first_line;
  return static_cast<std::uint16_t>(rows.bank_bytes * (v % rows.banks) +
                                    rows.line_bytes * (v / rows.banks) + rows.first_byte);
}

// BackBuffer's layout of a picture of `lines` lines: one image per plane, plane 3 first, each
// with its lines in `banks` interleaved banks, bank b from b x bank_stride (0: the banks packed
// one after another, lines x line_bytes / banks each).
struct BackLayout {
  std::uint16_t line_bytes;
  std::uint16_t banks;
  std::uint16_t bank_stride;
};
constexpr std::size_t BackBankBytes(const BackLayout& back, std::uint16_t lines) {
  return back.bank_stride != 0 ? back.bank_stride
                               : std::size_t{back.line_bytes} * lines / back.banks;
}
// Where line L of `plane`'s image starts, of `planes` planes.
constexpr std::size_t BackLineOffset(const BackLayout& back, int planes, int plane,
                                     std::uint16_t line, std::uint16_t lines) {
  return static_cast<std::size_t>(planes - 1 - plane) * back.line_bytes * lines +
         (line % back.banks) * BackBankBytes(back, lines) +
         std::size_t{back.line_bytes} * (line / back.banks);
}

// How BackBuffer goes to the screen: each plane's banks in one block copy each to their bank
// of the screen, or line by line to RowAddressTable where the screen's layout is not BackBuffer's.
enum class CopyOut { kBankBlocks, kLines };

// How the screen's pixels are drawn: one bit, four planes, or packed 4-bit pixels.
struct DrawingFamily {
  void (*draw_picture_at)(Program&, const ScreenCells&, std::uint16_t x, std::uint16_t y,
                          std::uint16_t width, std::uint16_t height);
  void (*draw_char)(Program&, const ScreenCells&, std::uint16_t glyph);
  // DrawPictureWindow and DrawFullScreenPicture: a 40-column picture of `lines` lines.
  void (*render_into_back_buffer)(Program&, const ScreenCells&, const BackLayout&,
                                  std::uint16_t lines);
};

struct AdapterProfile {
  AdapterKind kind;
  std::uint16_t video_segment;
  std::uint16_t text_screen_segment;
  // 0: the sizes the table starts with (4000 paragraphs) stay.
  std::uint16_t buffer_paragraphs;
  // Into the graphics mode with a black screen, and back to 80 x 25 text: the BIOS modes and
  // registers each adapter needs.
  void (*enter_graphics)(Program&);
  void (*leave_graphics)(Program&);
  RowLayout rows;
  BackLayout back;
  CopyOut copy_out;
  const DrawingFamily* family;
  ScreenCells cells;
  // Around the whole screen's copy: an adapter that blanks its display meanwhile.
  void (*display_off)(Program&) = nullptr;
  void (*display_on)(Program&) = nullptr;
};

// A mode change that is the BIOS's set-mode call alone.
void SetBiosMode(Program& p, std::uint8_t mode);
template <std::uint8_t kMode>
void BiosMode(Program& p) {
  SetBiosMode(p, kMode);
}

extern const DrawingFamily kOneBitFamily;
extern const DrawingFamily kFourPlaneFamily;
extern const DrawingFamily kPackedFamily;

extern const AdapterProfile kEgaProfile;
extern const AdapterProfile kCgaProfile;
extern const AdapterProfile kPc1512Profile;
extern const AdapterProfile kTandyProfile;
extern const AdapterProfile kHerculesProfile;

}  // namespace pp
