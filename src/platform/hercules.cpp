/*
 * Port writes set the mode, configuration and CRTC registers, and memory writes fill the 64 KB;
 * what is shown and which addresses answer are worked out from that state at each call. Accepted
 * changes that can alter the picture call Touch. The bus and the address space keep a pointer to
 * the card, so it must stay at its address while they use it.
 */
#include "platform/hercules.h"

#include <algorithm>

#include "platform/ports.h"

namespace pp::platform {
namespace {

constexpr std::uint32_t kWindow = 0xB0000;
// What the monochrome BIOS programs for mode 7.
constexpr std::uint8_t kTextModeControl = 0x29;
constexpr std::array<std::uint8_t, 12> kTextCrtc = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06,
                                                    0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C};
// The BIOS knows only the 4 KB of a monochrome adapter and clears just those.
constexpr std::uint32_t kBiosClearBytes = 0x1000;

}  // namespace

Hercules::Hercules(AddressSpace& memory, PortBus& ports) : VideoAdapter(kMonoCursor) {
  memory.Map(kWindow, kWindow + kMemoryBytes, this);
  // The index picks the register for the next write to 3B5h and changes nothing visible, hence no
  // Touch.
  ports.Register(0x3B4, this, nullptr, [](void* card, std::uint8_t v) {
    static_cast<Hercules*>(card)->crtc_index_ = v & 0x1F;
  });
  ports.Register(0x3B5, this, nullptr,
                 [](void* card, std::uint8_t v) { static_cast<Hercules*>(card)->WriteCrtc(v); });
  ports.Register(0x3B8, this, nullptr, [](void* card, std::uint8_t v) {
    auto* self = static_cast<Hercules*>(card);
    self->mode_control_ = ModeControl::FromByte(v);
    self->Touch();
  });
  ports.Register(0x3BF, this, nullptr, [](void* card, std::uint8_t v) {
    auto* self = static_cast<Hercules*>(card);
    self->configuration_ = ConfigurationSwitch::FromByte(v);
    self->Touch();
  });
  std::copy(kTextCrtc.begin(), kTextCrtc.end(), crtc_.begin());
  FillBlankText(std::span(memory_).first(kBiosClearBytes));
}

void Hercules::WriteCrtc(std::uint8_t value) {
  // Five index bits reach 31 but there are 18 registers; writes to 18 and up are dropped.
  if (crtc_index_ >= kCrtcRegisters) return;
  crtc_[crtc_index_] = value;
  Touch();
}

// The configuration switch, CRTC registers 12 to 17 and memory past the first 4 KB keep their
// contents. 29h sets bits 3 and 5 but not 1 or 7, so the card shows blinking text from page 0.
void Hercules::SetMode(std::uint8_t) {
  mode_control_ = ModeControl::FromByte(kTextModeControl);
  std::copy(kTextCrtc.begin(), kTextCrtc.end(), crtc_.begin());
  FillBlankText(std::span(memory_).first(kBiosClearBytes));
  ResetCursorShape();
  Touch();
}

ScanMode Hercules::scan_mode() const {
  return graphics() ? ScanMode::kHercules720x348 : ScanMode::kText80x25;
}

std::span<const std::uint8_t> Hercules::displayed_page() const {
  // Both bits are needed: with page 1 selected but not enabled, page 0 stays on show.
  const bool page_1 = mode_control_.page_1 && configuration_.enable_page_1;
  return std::span(memory_).subspan(page_1 ? kPageBytes : 0, kPageBytes);
}

std::uint8_t Hercules::Read(std::uint32_t linear) {
  // An address below the window wraps to a huge unsigned offset, so the one size test refuses both
  // sides. B8000h gives 8000h, the first byte of page 1.
  const std::uint32_t offset = linear - kWindow;
  if (offset >= kMemoryBytes) return 0xFF;
  // Page 1 stays off the bus until the configuration switch enables it.
  if (offset >= kPageBytes && !configuration_.enable_page_1) return 0xFF;
  return memory_[offset];
}

void Hercules::Write(std::uint32_t linear, std::uint8_t value) {
  const std::uint32_t offset = linear - kWindow;
  if (offset >= kMemoryBytes) return;
  // A refused write leaves page 1 as it was, ready to reappear when enabled, and does not call
  // Touch.
  if (offset >= kPageBytes && !configuration_.enable_page_1) return;
  memory_[offset] = value;
  Touch();
}

}  // namespace pp::platform
