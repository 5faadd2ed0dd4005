#pragma once
// The Hercules graphics card: 64 KB at B000h, 80 x 25 monochrome text, and 720 x 348 graphics
// from four line banks of 2000h, 90 bytes a line. Programmed through its own registers; the BIOS
// knows it only as a monochrome text adapter.
#include <array>
#include <cstdint>
#include <span>

#include "platform/text_memory.h"
#include "platform/video_adapter.h"

namespace pp::platform {

class Hercules final : public VideoAdapter {
 public:
  // Keeps and puts back what it holds (platform/machine_moment.h).
  friend class MachineMoment;

  static constexpr std::uint32_t kMemoryBytes = 0x10000;
  static constexpr std::uint32_t kPageBytes = 0x8000;
  static constexpr int kCrtcRegisters = 18;

  struct ModeControl {
    bool graphics = false;      // bit 1, effective only when the configuration allows it
    bool video_enabled = true;  // bit 3
    bool blink = true;          // bit 5
    bool page_1 = false;        // bit 7: show the page at B800h, when the configuration allows
    static ModeControl FromByte(std::uint8_t value) {
      return {(value & 0x02) != 0, (value & 0x08) != 0, (value & 0x20) != 0, (value & 0x80) != 0};
    }
  };
  struct ConfigurationSwitch {
    bool allow_graphics = false;  // bit 0
    bool enable_page_1 = false;   // bit 1: maps B800h-BFFFh
    static ConfigurationSwitch FromByte(std::uint8_t value) {
      return {(value & 0x01) != 0, (value & 0x02) != 0};
    }
  };

  Hercules(AddressSpace& memory, PortBus& ports);

  AdapterKind kind() const override { return AdapterKind::kHercules; }
  // The monochrome BIOS answers every mode with mode 7, 80 x 25 text.
  void SetMode(std::uint8_t bios_mode) override;
  ScanMode scan_mode() const override;
  std::uint8_t Read(std::uint32_t linear) override;
  void Write(std::uint32_t linear, std::uint8_t value) override;

  bool graphics() const { return mode_control_.graphics && configuration_.allow_graphics; }
  const ModeControl& mode_control() const { return mode_control_; }
  const ConfigurationSwitch& configuration() const { return configuration_; }
  std::uint8_t crtc_register(int index) const { return crtc_[index % kCrtcRegisters]; }
  // The 32 KB page the monitor shows.
  std::span<const std::uint8_t> displayed_page() const;
  std::span<const std::uint8_t> memory() const { return memory_; }

 private:
  void WriteCrtc(std::uint8_t value);

  ModeControl mode_control_ = ModeControl::FromByte(0x28);
  ConfigurationSwitch configuration_;
  std::uint8_t crtc_index_ = 0;
  std::array<std::uint8_t, kCrtcRegisters> crtc_{};
  std::array<std::uint8_t, kMemoryBytes> memory_{};
};

}  // namespace pp::platform
