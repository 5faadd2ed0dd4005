// The Amstrad PC1512: BIOS mode 6 on the PC1512's four colour planes at B800h, in the CGA's line
// layout, behind a plane write mask (3DDh) and a plane read select (3DEh). It draws as the EGA
// does: both colours of each ColourPair, the same text and the same pointer.
#include "display/adapter_profile.h"
#include "program/program.h"

namespace pp {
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

constexpr std::uint8_t kGraphicsBiosMode = 0x06;
constexpr std::uint8_t kTextBiosMode = 0x02;
// Interrupt 15h function 0Bh with BX = 7, made before leaving graphics.
constexpr std::uint8_t kLeaveGraphicsFunction = 0x0B;
constexpr std::uint16_t kLeaveGraphicsBx = 7;

void SetWriteMask(Program& p, std::uint8_t mask) {
  p.machine.ports.Out(kWriteMaskPort, mask);
}

void SetReadSelect(Program& p, std::uint8_t plane) {
  p.machine.ports.Out(kReadSelectPort, plane);
}

void EnterGraphics(Program& p) {
  // The BIOS clears the planes.
  p.machine.bios.SetVideoMode(kGraphicsBiosMode);
  p.machine.ports.Out(kColourSelectPort, kAllPlanesShown);
}

void LeaveGraphics(Program& p) {
  // What the machine does with the call is its own business; nothing is read back.
  p.machine.bios.SystemServices(kLeaveGraphicsFunction, kLeaveGraphicsBx);
  p.machine.bios.SetVideoMode(kTextBiosMode);
}

// The display is off while the whole screen changes, so it appears at once.
void DisplayOff(Program& p) {
  p.machine.ports.Out(kModeControlPort, kDisplayOff);
}

void DisplayOn(Program& p) {
  p.machine.ports.Out(kModeControlPort, kDisplayOn);
}

constexpr ScreenCells kCells = FourPlaneCells(&SetWriteMask, &SetReadSelect);
static_assert(FitsPointerCell(kCells));

}  // namespace

const AdapterProfile kPc1512Profile = {
    .kind = AdapterKind::kPc1512,
    .video_segment = 0xB800,
    .text_screen_segment = 0xB800,
    .buffer_paragraphs = 0,
    .enter_graphics = &EnterGraphics,
    .leave_graphics = &LeaveGraphics,
    .rows = {.line_bytes = 80, .banks = 2, .bank_bytes = 0x2000, .first_line = 0, .first_byte = 0},
    // Plane images of 80 x lines bytes, each holding its even lines and then its odd lines, as the
    // screen's two line banks do.
    .back = {.line_bytes = 80, .banks = 2, .bank_stride = 0},
    .copy_out = CopyOut::kBankBlocks,
    .family = &kFourPlaneFamily,
    .cells = kCells,
    .display_off = &DisplayOff,
    .display_on = &DisplayOn,
};

}  // namespace pp
