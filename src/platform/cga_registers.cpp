#include "platform/cga_registers.h"

#include <utility>

#include "platform/ports.h"

namespace pp::platform {

void CgaRegisters::Register(PortBus& ports, std::function<void()> written) {
  ports.Register(0x3D8, {}, [this, written](std::uint8_t v) {
    mode_control_ = CgaModeControl::FromByte(v);
    written();
  });
  ports.Register(0x3D9, {}, [this, written = std::move(written)](std::uint8_t v) {
    colour_select_ = CgaColourSelect::FromByte(v);
    written();
  });
}

void CgaRegisters::SetForMode(std::uint8_t bios_mode) {
  if (bios_mode == 0x06) {
    mode_control_ = CgaModeControl::FromByte(kCgaModeControlGraphics640);
    colour_select_ = CgaColourSelect::FromByte(kCgaColourSelectGraphics640);
    return;
  }
  mode_control_ = CgaModeControl::FromByte(bios_mode == 0x02 ? kCgaModeControlText80Mono
                                                             : kCgaModeControlText80);
  colour_select_ = CgaColourSelect::FromByte(kCgaColourSelectText);
}

}  // namespace pp::platform
