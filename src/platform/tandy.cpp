/*
 * Keeps the display's 32 KB as one flat array, which the emulated program reaches through Read and
 * Write once the constructor has mapped the window. SetMode refills the array and scan_mode tells
 * the host how to read it. Accepted writes and mode sets call Touch, which marks the frame as
 * changed.
 */
#include "platform/tandy.h"

#include <algorithm>

namespace pp::platform {
namespace {

constexpr std::uint32_t kWindow = 0xB8000;

}  // namespace

// No register is modelled: the game uses the palette the mode set leaves, the standard colours.
Tandy::Tandy(AddressSpace& memory, PortBus&) : VideoAdapter(kColourCursor) {
  memory.Map(kWindow, kWindow + kMemoryBytes, this);
  FillBlankText(memory_);
}

void Tandy::SetMode(std::uint8_t bios_mode) {
  // Bit 7 is dropped, so 89h sets mode 9 just as 09h does, clearing included.
  const std::uint8_t mode = bios_mode & 0x7F;
  if (mode != 0x02 && mode != 0x03 && mode != 0x09) return;
  bios_mode_ = mode;
  if (mode == 0x09) {
    std::fill(memory_.begin(), memory_.end(), std::uint8_t{0});
  } else {
    FillBlankText(memory_);
  }
  ResetCursorShape();
  Touch();
}

ScanMode Tandy::scan_mode() const {
  return bios_mode_ == 0x09 ? ScanMode::kTandy320x200x16 : ScanMode::kText80x25;
}

std::uint8_t Tandy::Read(std::uint32_t linear) {
  // The unsigned subtraction wraps below the window (B7FFFh gives FFFFFFFFh), so one comparison
  // checks both ends.
  if (linear - kWindow >= kMemoryBytes) return 0xFF;
  return memory_[linear - kWindow];
}

void Tandy::Write(std::uint32_t linear, std::uint8_t value) {
  if (linear - kWindow >= kMemoryBytes) return;
  memory_[linear - kWindow] = value;
  Touch();
}

}  // namespace pp::platform
