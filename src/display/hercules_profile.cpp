// The Hercules card: its 720 x 348 monochrome graphics, programmed through its own registers,
// with the 640 x 200 picture centred on it (74 lines down, 40 screen pixels in). It draws as the
// CGA does, through its own line table.
#include <array>

#include "display/adapter_profile.h"
#include "display/one_bit_drawing.h"
#include "program/program.h"

namespace pp {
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

void EnterGraphics(Program& p) {
  SetMode(p, kGraphicsMode);
  // The BIOS knows nothing of this mode, so the driver blacks the page itself.
  FillWords(p, kGraphicsPageWords, 0);
}

void LeaveGraphics(Program& p) {
  SetMode(p, kTextMode);
  FillWords(p, kTextScreenWords, kBlankTextWord);
}

}  // namespace

const AdapterProfile kHerculesProfile = {
    .kind = AdapterKind::kHercules,
    .video_segment = 0xB000,
    .text_screen_segment = 0xB000,
    .buffer_paragraphs = 2048,
    .enter_graphics = &EnterGraphics,
    .leave_graphics = &LeaveGraphics,
    // The logical screen's place on the 720 x 348 one: screen line 74 on, byte 5 of each line.
    .rows = {.line_bytes = 90, .banks = 4, .bank_bytes = 0x2000, .first_line = 74, .first_byte = 5},
    // BackBuffer is a plain bitmap of the 640-pixel picture, copied out line by line.
    .back = {.line_bytes = 80, .banks = 1, .bank_stride = 0},
    .copy_out = CopyOut::kLines,
    .family = &kOneBitFamily,
    .cells = kOneBitCells,
};

}  // namespace pp
