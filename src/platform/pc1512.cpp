/*
 * Puts four colour planes behind one memory window. The constructor claims the window and the
 * ports; port writes then set which planes a memory write reaches and which one a read returns. A
 * mode set puts those registers back to their defaults and clears the planes.
 */
#include "platform/pc1512.h"

#include <algorithm>

#include "platform/ports.h"

namespace pp::platform {
namespace {

constexpr std::uint32_t kWindow = 0xB8000;
constexpr std::uint32_t kWindowBytes = 0x8000;

}  // namespace

Pc1512::Pc1512(AddressSpace& memory, PortBus& ports) : VideoAdapter(kColourCursor) {
  memory.Map(kWindow, kWindow + kWindowBytes, this);
  cga_registers_.Register(ports, this, [](void* card) { static_cast<Pc1512*>(card)->Touch(); });
  ports.Register(0x3DD, this, nullptr, [](void* card, std::uint8_t v) {
    static_cast<Pc1512*>(card)->plane_registers_.write_mask = v & 0x0F;
  });
  ports.Register(0x3DE, this, nullptr, [](void* card, std::uint8_t v) {
    static_cast<Pc1512*>(card)->plane_registers_.read_select = v & 0x03;
  });
  // The monitor reads text from plane 0; writes reach every plane until a mask is set.
  for (auto& p : planes_) FillBlankText(p);
}

void Pc1512::SetMode(std::uint8_t bios_mode) {
  // Bit 7 is dropped, so 83h sets mode 3 and still clears the planes; a mode not listed below
  // changes nothing.
  const std::uint8_t mode = bios_mode & 0x7F;
  if (mode != 0x02 && mode != 0x03 && mode != 0x06) return;
  bios_mode_ = mode;
  cga_registers_.SetForMode(mode);
  // The mode set leaves CGA-compatible plane access: writes reach every plane, reads plane 0.
  plane_registers_ = PlaneRegisters{};
  for (auto& p : planes_) std::fill(p.begin(), p.end(), std::uint8_t{0});
  if (mode != 0x06) {
    for (auto& p : planes_) FillBlankText(p);
  }
  ResetCursorShape();
  Touch();
}

ScanMode Pc1512::scan_mode() const {
  return cga_registers_.mode_control().graphics ? ScanMode::kPc1512640x200x16
                                                : ScanMode::kText80x25;
}

std::uint8_t Pc1512::Read(std::uint32_t linear) {
  // An address below the window wraps to a huge unsigned value, so one comparison rejects both
  // sides.
  if (linear - kWindow >= kWindowBytes) return 0xFF;
  // The 32 KB window shows each 16 KB plane twice: BC000h reaches offset 0, as B8000h does.
  return planes_[plane_registers_.read_select][(linear - kWindow) % kPlaneBytes];
}

void Pc1512::Write(std::uint32_t linear, std::uint8_t value) {
  if (linear - kWindow >= kWindowBytes) return;
  const std::uint32_t offset = (linear - kWindow) % kPlaneBytes;
  for (int p = 0; p < 4; ++p) {
    // A mask of 05h stores the byte in planes 0 and 2.
    if (plane_registers_.write_mask & (1u << p)) planes_[p][offset] = value;
  }
  Touch();
}

}  // namespace pp::platform
