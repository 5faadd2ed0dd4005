/*
 * Turns port writes to 3D8h and 3D9h into decoded fields and notifies the owning card after each
 * one. SetForMode loads the same fields without that callback, so its caller has to signal the
 * change.
 */
#include "platform/cga_registers.h"

#include "platform/ports.h"

namespace pp::platform {

void CgaRegisters::Register(PortBus& ports, void* card, void (*written)(void* card)) {
  // The port handlers call written_ without a null check, so both pointers are set before the
  // handlers are registered.
  card_ = card;
  written_ = written;
  ports.Register(0x3D8, this, nullptr, [](void* registers, std::uint8_t v) {
    auto* self = static_cast<CgaRegisters*>(registers);
    self->mode_control_ = CgaModeControl::FromByte(v);
    self->written_(self->card_);
  });
  ports.Register(0x3D9, this, nullptr, [](void* registers, std::uint8_t v) {
    auto* self = static_cast<CgaRegisters*>(registers);
    self->colour_select_ = CgaColourSelect::FromByte(v);
    self->written_(self->card_);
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
