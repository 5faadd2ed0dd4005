#include "platform/bios.h"

#include "platform/machine.h"

namespace pp::platform {
namespace {

// The equipment word lives in the BIOS data area at 0040:0010.
constexpr std::uint16_t kDataSegment = 0x0040;
constexpr std::uint16_t kEquipmentOffset = 0x0010;

constexpr std::uint16_t kFloppyInstalled = 1u << 0;
// Bits 4-5: the initial video mode, 10b for an 80-column colour card, 11b for a monochrome one.
constexpr std::uint16_t kVideoColour80 = 0b10u << 4;
constexpr std::uint16_t kVideoMono80 = 0b11u << 4;
// Bits 9-11 count serial ports, bits 14-15 printers: one of each, as on a typical period PC.
constexpr std::uint16_t kOneSerialPort = 1u << 9;
constexpr std::uint16_t kOnePrinter = 1u << 14;
constexpr std::uint16_t kGamePortInstalled = 1u << 12;

}  // namespace

Bios::Bios(Machine& machine) : machine_(machine) {
  const MachineConfig& config = machine.config();
  std::uint16_t word = kFloppyInstalled | kOneSerialPort | kOnePrinter;
  word |= config.adapter == AdapterKind::kHercules ? kVideoMono80 : kVideoColour80;
  if (config.game_port_installed) word |= kGamePortInstalled;
  machine.memory.Write16(kDataSegment, kEquipmentOffset, word);
}

void Bios::SetVideoMode(std::uint8_t mode) {
  if (machine_.video) machine_.video->SetMode(mode);
}

void Bios::SetCursorShape(std::uint8_t start_line, std::uint8_t end_line) {
  if (machine_.video) machine_.video->SetCursorShape(start_line, end_line);
}

std::uint16_t Bios::EquipmentList() {
  const std::uint16_t word = machine_.memory.Read16(kDataSegment, kEquipmentOffset);
  // Bit 12 follows the installed hardware.
  if (machine_.config().game_port_installed) return word | kGamePortInstalled;
  return word & static_cast<std::uint16_t>(~kGamePortInstalled);
}

void Bios::SystemServices(std::uint8_t ah, std::uint16_t bx) {
  calls_.push_back(SystemServicesCall{ah, bx});
}

std::uint8_t Bios::EquipmentByte() {
  return machine_.memory.Read8(kDataSegment, kEquipmentOffset);
}

void Bios::SetEquipmentByte(std::uint8_t value) {
  machine_.memory.Write8(kDataSegment, kEquipmentOffset, value);
}

}  // namespace pp::platform
