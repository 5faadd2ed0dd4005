// The EGA: BIOS mode 0Eh, 640 x 200 in four planes at A000h behind the sequencer's Map Mask and
// the graphics controller's Read Map Select, each logical pixel two screen pixels in the two
// colours of its ColourPair. DisplayDriver holds it from the start.
#include <algorithm>
#include <cstdint>

#include "display/adapter_profile.h"
#include "display/driver.h"
#include "platform/ega.h"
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

// The card, where its one steps may stand for register writes at `port` and the port after it;
// null elsewhere.
platform::Ega* EgaWithPorts(Program& p, std::uint16_t port) {
  platform::Machine& machine = p.machine;
  if (machine.video == nullptr || machine.video->kind() != platform::AdapterKind::kEga ||
      p.display.VideoSegment != 0xA000) {
    return nullptr;
  }
  auto& ega = static_cast<platform::Ega&>(*machine.video);
  if (!machine.ports.Decodes(port, &ega) ||
      !machine.ports.Decodes(static_cast<std::uint16_t>(port + 1), &ega)) {
    return nullptr;
  }
  return &ega;
}

// The card, where its one steps may stand for `accesses` such register writes (none of whose
// delivery points could deliver a tick); null elsewhere.
platform::Ega* EgaForOneStep(Program& p, std::uint16_t port, std::uint64_t accesses) {
  platform::Ega* ega = EgaWithPorts(p, port);
  return ega != nullptr && p.machine.ports.DeliversNothingFor(accesses) ? ega : nullptr;
}

// Each mask is an index and a value written.
constexpr std::uint64_t kAccessesPerMask = 2;

std::size_t MaskedLinesRoom(Program& p, std::size_t words) {
  if (words == 0 || EgaWithPorts(p, kSequencerPort) == nullptr) return 0;
  const std::uint64_t accesses = p.machine.ports.AccessesWithoutDeliveryRoom();
  const std::uint64_t lines = accesses / (kAccessesPerMask * std::uint64_t{words});
  return static_cast<std::size_t>(std::min<std::uint64_t>(lines, SIZE_MAX));
}

// Where no tick can be delivered between a drawer's register writes, the card's own step stands
// for them and the word writes: the same machine time, registers and planes.
bool WriteMaskedLines(Program& p, std::span<const std::uint16_t> addresses,
                      std::span<const platform::MaskedWord> writes) {
  const std::uint64_t accesses = kAccessesPerMask * writes.size();
  platform::Ega* ega = EgaForOneStep(p, kSequencerPort, accesses);
  if (ega == nullptr || !ega->StoreMaskedWords(addresses, writes)) return false;
  p.machine.ports.AccessesWithoutDelivery(accesses);
  return true;
}

// The pointer's cell the same way: four planes, an index and a value written for each.
constexpr std::uint64_t kCellAccesses = 8;

bool ReadCell(Program& p, std::span<const std::uint16_t, 8> addresses,
              std::span<std::uint8_t, 64> bytes) {
  platform::Ega* ega = EgaForOneStep(p, kGraphicsControllerPort, kCellAccesses);
  if (ega == nullptr || !ega->ReadCell(addresses, bytes)) return false;
  p.machine.ports.AccessesWithoutDelivery(kCellAccesses);
  return true;
}

bool WriteCell(Program& p, std::span<const std::uint16_t, 8> addresses,
               std::span<const std::uint8_t, 64> bytes) {
  platform::Ega* ega = EgaForOneStep(p, kSequencerPort, kCellAccesses);
  if (ega == nullptr || !ega->WriteCell(addresses, bytes)) return false;
  p.machine.ports.AccessesWithoutDelivery(kCellAccesses);
  return true;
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

constexpr ScreenCells kCells = FourPlaneCells(&SetMapMask, &SetReadMapSelect, &MaskedLinesRoom,
                                              &WriteMaskedLines, &ReadCell, &WriteCell);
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
