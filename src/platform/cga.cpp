/*
 * Keeps 16 KB of video memory behind a memory window and two ports, both hooked up by the
 * constructor. Memory writes, register writes and accepted mode changes all end in Touch. The scan
 * mode follows the mode control register, not the stored BIOS mode, so a port write alone can
 * switch it.
 */
#include "platform/cga.h"

#include <algorithm>

#include "platform/ports.h"

namespace pp::platform {
namespace {

constexpr std::uint32_t kWindow = 0xB8000;
constexpr std::uint32_t kWindowBytes = 0x8000;

}  // namespace

Cga::Cga(AddressSpace& memory, PortBus& ports) : VideoAdapter(kColourCursor) {
  memory.Map(kWindow, kWindow + kWindowBytes, this);
  cga_registers_.Register(ports, this, [](void* card) { static_cast<Cga*>(card)->Touch(); });
  FillBlankText(memory_);
}

void Cga::SetMode(std::uint8_t bios_mode) {
  const std::uint8_t mode = bios_mode & 0x7F;
  if (mode != 0x02 && mode != 0x03 && mode != 0x06) return;
  bios_mode_ = mode;
  cga_registers_.SetForMode(mode);
  if (mode == 0x06) {
    std::fill(memory_.begin(), memory_.end(), std::uint8_t{0});
  } else {
    FillBlankText(memory_);
  }
  ResetCursorShape();
  Touch();
}

ScanMode Cga::scan_mode() const {
  return cga_registers_.mode_control().graphics ? ScanMode::kCga640x200x2 : ScanMode::kText80x25;
}

std::uint8_t Cga::Read(std::uint32_t linear) {
  // The subtraction is unsigned: an address below the window wraps to a huge value, so one
  // comparison checks both ends.
  if (linear - kWindow >= kWindowBytes) return 0xFF;
  // Address line 14 is not decoded: the 16 KB show twice in the 32 KB window.
  return memory_[(linear - kWindow) % kMemoryBytes];
}

void Cga::Write(std::uint32_t linear, std::uint8_t value) {
  if (linear - kWindow >= kWindowBytes) return;
  memory_[(linear - kWindow) % kMemoryBytes] = value;
  Touch();
}

}  // namespace pp::platform
