#pragma once
// The CGA's mode control (3D8h) and colour select (3D9h) registers, shared by the CGA and the
// PC1512, which copies them.
#include <cstdint>

namespace pp::platform {

class PortBus;

struct CgaModeControl {
  bool text_80_columns = true;   // bit 0
  bool graphics = false;         // bit 1
  bool black_and_white = false;  // bit 2: colour burst off, no effect on an RGB monitor
  bool video_enabled = true;     // bit 3: off, the monitor shows black
  bool high_resolution = false;  // bit 4: 640-pixel graphics
  bool blink = true;             // bit 5: attribute bit 7 blinks instead of brightening

  static CgaModeControl FromByte(std::uint8_t value) {
    return {(value & 0x01) != 0, (value & 0x02) != 0, (value & 0x04) != 0,
            (value & 0x08) != 0, (value & 0x10) != 0, (value & 0x20) != 0};
  }
};

struct CgaColourSelect {
  // Bits 0-3: the colour of lit pixels in 640-pixel graphics (the border in text).
  std::uint8_t colour = 0x0F;
  bool intense_background = false;  // bit 4
  bool palette_1 = true;            // bit 5

  static CgaColourSelect FromByte(std::uint8_t value) {
    return {static_cast<std::uint8_t>(value & 0x0F), (value & 0x10) != 0, (value & 0x20) != 0};
  }
};

// What the BIOS writes to the two registers for the modes these adapters answer.
inline constexpr std::uint8_t kCgaModeControlText80Mono = 0x2D;
inline constexpr std::uint8_t kCgaModeControlText80 = 0x29;
inline constexpr std::uint8_t kCgaModeControlGraphics640 = 0x1E;
inline constexpr std::uint8_t kCgaColourSelectText = 0x30;
inline constexpr std::uint8_t kCgaColourSelectGraphics640 = 0x3F;

// The pair as the adapter holds it. Both registers are write-only.
class CgaRegisters {
 public:
  // Decodes 3D8h and 3D9h; written(card) runs after each write, which may change the picture.
  void Register(PortBus& ports, void* card, void (*written)(void* card));
  // What the BIOS writes for mode 2, 3 or 6.
  void SetForMode(std::uint8_t bios_mode);

  const CgaModeControl& mode_control() const { return mode_control_; }
  const CgaColourSelect& colour_select() const { return colour_select_; }

 private:
  CgaModeControl mode_control_ = CgaModeControl::FromByte(kCgaModeControlText80);
  CgaColourSelect colour_select_ = CgaColourSelect::FromByte(kCgaColourSelectText);
  void* card_ = nullptr;
  void (*written_)(void* card) = nullptr;
};

}  // namespace pp::platform
