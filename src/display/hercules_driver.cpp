#include "display/hercules_driver.h"

#include <array>

#include "display/one_bit_drawing.h"
#include "display/picture_cells.h"
#include "display/pointer_rule.h"
#include "program/program.h"

namespace pp::hercules {
namespace {

constexpr std::uint16_t kConfigurationPort = 0x3BF;
constexpr std::uint16_t kModeControlPort = 0x3B8;
constexpr std::uint16_t kCrtcIndexPort = 0x3B4;
constexpr std::uint16_t kCrtcDataPort = 0x3B5;
// Graphics allowed, the second page (B800h) off.
constexpr std::uint8_t kConfiguration = 0x01;

// A mode: the mode control before and after loading CRT controller registers 0 to 11; the final
// value is the first with display on (bit 3).
struct HerculesMode {
  std::uint8_t first_mode_control;
  std::array<std::uint8_t, 12> crtc;
  std::uint8_t final_mode_control;
};
constexpr HerculesMode kGraphicsMode = {
    0x02, {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x58, 0x58, 0x02, 0x03, 0x00, 0x00}, 0x0A};
constexpr HerculesMode kTextMode = {
    0x20, {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C}, 0x28};

// The whole of page 0, and the 80 x 25 text cells.
constexpr std::uint32_t kGraphicsPageWords = 16384;
constexpr std::uint32_t kTextScreenWords = 2000;
// A space with the normal attribute.
constexpr std::uint16_t kBlankTextWord = 0x0720;

// The logical screen's place on the 720 x 348 one: screen line 74 on, byte 5 of each line.
constexpr std::uint16_t kFirstScreenLine = 74;
constexpr std::uint16_t kFirstByte = 5;
constexpr std::uint16_t kScreenLineBytes = 90;
constexpr std::uint16_t kBankBytes = 0x2000;
// BackBuffer is a plain bitmap of the 640-pixel picture.
constexpr std::uint16_t kBackLineBytes = 80;

void SetMode(Program& p, const HerculesMode& mode) {
  p.machine.ports.Out(kConfigurationPort, kConfiguration);
  p.machine.ports.Out(kModeControlPort, mode.first_mode_control);
  for (std::uint8_t r = 0; r < mode.crtc.size(); ++r) {
    p.machine.ports.Out(kCrtcIndexPort, r);
    p.machine.ports.Out(kCrtcDataPort, mode.crtc[r]);
  }
  p.machine.ports.Out(kModeControlPort, mode.final_mode_control);
}

// Words go to memory low byte first, as the processor stores them.
void FillWords(Program& p, std::uint32_t words, std::uint16_t value) {
  for (std::uint32_t i = 0; i < words; ++i) {
    const auto offset = static_cast<std::uint16_t>(2 * i);
    p.machine.memory.Write8(p.display.VideoSegment, offset, static_cast<std::uint8_t>(value));
    p.machine.memory.Write8(p.display.VideoSegment, static_cast<std::uint16_t>(offset + 1),
                            static_cast<std::uint8_t>(value >> 8));
  }
}

std::size_t BackBufferLine(std::uint16_t line, std::uint16_t) {
  return std::size_t{kBackLineBytes} * line;
}

void ShowLines(Program& p, std::uint16_t lines) {
  PointerRuleBefore(p);
  for (std::uint16_t line = 0; line < lines; ++line) {
    CopyBackBufferToScreen(p, BackBufferLine(line, lines), p.display.RowAddressTable[line],
                           kBackLineBytes);
  }
  PointerRuleAfter(p);
}

void SetGraphicsMode(Program& p) {
  SetMode(p, kGraphicsMode);
  // The BIOS knows nothing of this mode, so the driver blacks the page itself.
  FillWords(p, kGraphicsPageWords, 0);
  p.input.PointerVisible = 0;
  for (std::uint16_t y = 0; y < kScreenLines; ++y) {
    const std::uint16_t v = y + kFirstScreenLine;
    p.display.RowAddressTable[y] =
        static_cast<std::uint16_t>(kBankBytes * (v % 4) + kScreenLineBytes * (v / 4) + kFirstByte);
  }
  p.display.text_mode = 0;
}

void RestoreTextMode(Program& p) {
  SetMode(p, kTextMode);
  FillWords(p, kTextScreenWords, kBlankTextWord);
  p.input.PointerVisible = 0;
  p.display.text_mode = 1;
}

void ShowPictureWindow(Program& p) {
  ShowLines(p, kPictureWindowLines);
}

void DrawPictureWindow(Program& p) {
  one_bit::RenderIntoBackBuffer(p, kPictureWindowLines, &BackBufferLine);
}

void DrawFullScreenPicture(Program& p) {
  one_bit::RenderIntoBackBuffer(p, kScreenLines, &BackBufferLine);
}

void ShowFullScreen(Program& p) {
  ShowLines(p, kScreenLines);
}

}  // namespace

DisplayDriver DriverTemplate() {
  return {
      .SetGraphicsMode = &SetGraphicsMode,
      .RestoreTextMode = &RestoreTextMode,
      .DrawPictureAt = &one_bit::DrawPictureAt,
      .DrawChar = &one_bit::DrawChar,
      .ShowPictureWindow = &ShowPictureWindow,
      .DrawPictureWindow = &DrawPictureWindow,
      .DrawFullScreenPicture = &DrawFullScreenPicture,
      .ShowFullScreen = &ShowFullScreen,
      .ClearTextWindow = &one_bit::ClearTextWindow,
      .DrawPointer = &one_bit::DrawPointer,
      .ErasePointer = &one_bit::ErasePointer,
      .SavePointerBackground = &one_bit::SavePointerBackground,
  };
}

}  // namespace pp::hercules
