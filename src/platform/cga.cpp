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
  // Both registers are write-only on the CGA.
  ports.Register(0x3D8, {}, [this](std::uint8_t v) {
    mode_control_ = CgaModeControl::FromByte(v);
    Touch();
  });
  ports.Register(0x3D9, {}, [this](std::uint8_t v) {
    colour_select_ = CgaColourSelect::FromByte(v);
    Touch();
  });
  FillBlankText(memory_);
}

void Cga::SetMode(std::uint8_t bios_mode) {
  const std::uint8_t mode = bios_mode & 0x7F;
  if (mode != 0x02 && mode != 0x03 && mode != 0x06) return;
  bios_mode_ = mode;
  if (mode == 0x06) {
    mode_control_ = CgaModeControl::FromByte(kCgaModeControlGraphics640);
    colour_select_ = CgaColourSelect::FromByte(kCgaColourSelectGraphics640);
    std::fill(memory_.begin(), memory_.end(), std::uint8_t{0});
  } else {
    mode_control_ =
        CgaModeControl::FromByte(mode == 0x02 ? kCgaModeControlText80Mono : kCgaModeControlText80);
    colour_select_ = CgaColourSelect::FromByte(kCgaColourSelectText);
    FillBlankText(memory_);
  }
  ResetCursorShape();
  Touch();
}

ScanMode Cga::scan_mode() const {
  return mode_control_.graphics ? ScanMode::kCga640x200x2 : ScanMode::kText80x25;
}

std::uint8_t Cga::Read(std::uint32_t linear) {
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
