/*
 * Builds one table of display operations per adapter and installs the chosen one in the program's
 * display state. The operations are templates over a profile, so each instance is a plain function
 * that fits a table slot yet knows its adapter's layout and drawing family. Drawing a picture
 * window or full screen fills BackBuffer, and the matching show operation then copies it out.
 * SetGraphicsMode has to run before anything that looks up RowAddressTable.
 */
#include "display/driver.h"

#include <array>

#include "display/adapter_profile.h"
#include "display/picture_cells.h"
#include "display/pointer_rule.h"
#include "format/adapters.h"
#include "program/program.h"

namespace pp {
namespace {

// The twelve operations, each one function for every adapter, read from its profile P.

template <const AdapterProfile& P>
void SetGraphicsMode(Program& p) {
  P.enter_graphics(p);
  // The mode change leaves a black screen, so the pointer is marked hidden without being erased.
  p.input.PointerVisible = 0;
  for (std::uint16_t y = 0; y < kScreenLines; ++y) {
    p.display.RowAddressTable[y] = RowAddress(P.rows, y);
  }
  p.display.text_mode = 0;
}

template <const AdapterProfile& P>
void RestoreTextMode(Program& p) {
  P.leave_graphics(p);
  p.input.PointerVisible = 0;
  p.display.text_mode = 1;
}

template <const AdapterProfile& P>
void DrawPictureAt(Program& p, std::uint16_t x, std::uint16_t y, std::uint16_t width,
                   std::uint16_t height) {
  P.family->draw_picture_at(p, P.cells, x, y, width, height);
}

template <const AdapterProfile& P>
void DrawChar(Program& p, std::uint16_t glyph) {
  P.family->draw_char(p, P.cells, glyph);
}

// BackBuffer's picture of `lines` lines to the screen.
void CopyOutLines(Program& p, const AdapterProfile& profile, std::uint16_t lines) {
  if (profile.copy_out == CopyOut::kLines) {
    for (std::uint16_t line = 0; line < lines; ++line) {
      // BackBuffer is read as a single plane here, whatever the cells' plane count.
      CopyBackBufferToScreen(p, BackLineOffset(profile.back, 1, 0, line, lines),
                             p.display.RowAddressTable[line], profile.back.line_bytes);
    }
    return;
  }
  const int planes = profile.cells.planes;
  // For the CGA's 200 lines a bank is 80 * 200 / 2 = 8000 bytes, so bank 1 is read from offset
  // 8000 and written to 2000h.
  const std::size_t bank = BackBankBytes(profile.back, lines);
  // Counts down because plane 3's image comes first in BackBuffer.
  for (int plane = planes - 1; plane >= 0; --plane) {
    if (planes > 1) profile.cells.select_write_planes(p, PlaneMask(plane));
    const std::size_t image = BackLineOffset(profile.back, planes, plane, 0, lines);
    for (std::uint16_t b = 0; b < profile.back.banks; ++b) {
      // The target is counted from offset 0 without first_line or first_byte, so block copying
      // suits layouts where both are 0.
      CopyBackBufferToScreen(p, image + b * bank,
                             static_cast<std::uint16_t>(b * profile.rows.bank_bytes), bank);
    }
  }
}

// ShowPictureWindow and ShowFullScreen: BackBuffer's picture of `lines` lines to the screen.
template <const AdapterProfile& P, std::uint16_t kLines>
void Show(Program& p) {
  const bool whole = kLines == kScreenLines;
  PointerRuleBefore(p);
  // Only a whole-screen copy blanks the display, and either hook may be null.
  if (whole && P.display_off != nullptr) P.display_off(p);
  CopyOutLines(p, P, kLines);
  if (whole && P.display_on != nullptr) P.display_on(p);
  PointerRuleAfter(p);
}

// DrawPictureWindow and DrawFullScreenPicture.
template <const AdapterProfile& P, std::uint16_t kLines>
void Render(Program& p) {
  P.family->render_into_back_buffer(p, P.cells, P.back, kLines);
}

// The text window and pointer operations, the same for every adapter but for its cells.
template <const AdapterProfile& P, void (*kOperation)(Program&, const ScreenCells&)>
void OnCells(Program& p) {
  kOperation(p, P.cells);
}

template <const AdapterProfile& P>
constexpr DisplayDriver TableOf() {
  return {
      .SetGraphicsMode = &SetGraphicsMode<P>,
      .RestoreTextMode = &RestoreTextMode<P>,
      .DrawPictureAt = &DrawPictureAt<P>,
      .DrawChar = &DrawChar<P>,
      .ShowPictureWindow = &Show<P, kPictureWindowLines>,
      .DrawPictureWindow = &Render<P, kPictureWindowLines>,
      .DrawFullScreenPicture = &Render<P, kScreenLines>,
      .ShowFullScreen = &Show<P, kScreenLines>,
      .ClearTextWindow = &OnCells<P, &ClearTextWindowCells>,
      .DrawPointer = &OnCells<P, &DrawPointerCell>,
      .ErasePointer = &OnCells<P, &ErasePointerCell>,
      .SavePointerBackground = &OnCells<P, &SavePointerCell>,
  };
}

struct Adapter {
  // Stays null in a row the list below leaves out: the array's size follows kAdapters, so a
  // catalogue entry without a row still compiles, and AdapterFor then returns null for its letter.
  const AdapterProfile* profile;
  DisplayDriver table;
};
// In the catalogue's order (format/adapters.h): kDrivers[k] is AdapterKind k's.
const std::array<Adapter, kAdapters.size()> kDrivers = {{
    {&kEgaProfile, TableOf<kEgaProfile>()},
    {&kCgaProfile, TableOf<kCgaProfile>()},
    {&kPc1512Profile, TableOf<kPc1512Profile>()},
    {&kTandyProfile, TableOf<kTandyProfile>()},
    {&kHerculesProfile, TableOf<kHerculesProfile>()},
}};

const Adapter* AdapterFor(char letter) {
  const AdapterInfo* info = FindAdapter(letter);
  if (info == nullptr) return nullptr;
  const Adapter& adapter = kDrivers[static_cast<std::size_t>(info->kind)];
  // A missing row, or a profile filed under another kind, would draw one adapter's screen on
  // another's memory.
  return adapter.profile != nullptr && adapter.profile->kind == info->kind ? &adapter : nullptr;
}

}  // namespace

DisplayDriver DriverTemplate(char letter) {
  const Adapter* adapter = AdapterFor(letter);
  // The empty table's slots are all null, so a caller must not call through it.
  return adapter != nullptr ? adapter->table : DisplayDriver{};
}

DisplayDriver DefaultDisplayDriver() {
  return DriverTemplate(DefaultAdapter().letter);
}

void SelectDisplayDriver(Program& p, char letter) {
  // The default adapter: the table already holds its driver.
  const Adapter* adapter = AdapterFor(letter);
  // The default letter relies on the starting values still being in place; given after another
  // adapter's letter, it does not switch back.
  if (adapter == nullptr || letter == DefaultAdapter().letter) return;
  const AdapterProfile& profile = *adapter->profile;
  p.display.VideoSegment = profile.video_segment;
  if (profile.buffer_paragraphs != 0) {
    p.display.BackBufferSize = profile.buffer_paragraphs;
    p.display.LineBufferSize = profile.buffer_paragraphs;
  }
  p.display.text_screen_segment = profile.text_screen_segment;
  p.display.Driver = adapter->table;
}

void SetBiosMode(Program& p, std::uint8_t mode) {
  p.machine.bios.SetVideoMode(mode);
}

}  // namespace pp
