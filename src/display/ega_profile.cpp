// The EGA: BIOS mode 0Eh, 640 x 200 in four planes at A000h behind the sequencer's Map Mask and
// the graphics controller's Read Map Select, each logical pixel two screen pixels in the two
// colours of its ColourPair. DisplayDriver holds it from the start.
#include "display/adapter_profile.h"
#include "display/driver.h"
#include "program/program.h"

namespace pp {
namespace {

constexpr std::uint16_t kSequencerPort = 0x3C4;
constexpr std::uint8_t kMapMaskIndex = 2;
constexpr std::uint16_t kGraphicsControllerPort = 0x3CE;
constexpr std::uint8_t kReadMapSelectIndex = 4;

constexpr std::uint8_t kGraphicsBiosMode = 0x0E;
constexpr std::uint8_t kTextBiosMode = 0x03;
// Bits 4 and 5 of the equipment byte name the initial video mode.
constexpr std::uint8_t kEquipmentVideoBits = 0x30;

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

void EnterGraphics(Program& p) {
  ClearVideoBits(p);
  // The BIOS clears the planes.
  p.machine.bios.SetVideoMode(kGraphicsBiosMode);
}

void LeaveGraphics(Program& p) {
  ClearVideoBits(p);
  p.machine.bios.SetVideoMode(kTextBiosMode);
  p.machine.bios.SetCursorShape(6, 7);
}

constexpr ScreenCells kCells = FourPlaneCells(&SetMapMask, &SetReadMapSelect);
static_assert(FitsPointerCell(kCells));

}  // namespace

const AdapterProfile kEgaProfile = {
    .kind = AdapterKind::kEga,
    .video_segment = 0xA000,
    .text_screen_segment = 0xB800,
    .buffer_paragraphs = 0,
    .enter_graphics = &EnterGraphics,
    .leave_graphics = &LeaveGraphics,
    .rows = {.line_bytes = 80, .banks = 1, .bank_bytes = 0, .first_line = 0, .first_byte = 0},
    // Plane images of 80 x lines bytes.
    .back = {.line_bytes = 80, .banks = 1, .bank_stride = 0},
    .copy_out = CopyOut::kBankBlocks,
    .family = &kFourPlaneFamily,
    .cells = kCells,
};

}  // namespace pp
