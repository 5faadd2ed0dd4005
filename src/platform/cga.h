#pragma once
// The CGA: 16 KB at B800h (mirrored up to C000h), text modes 2 and 3 and the 640 x 200
// two-colour graphics of mode 6, even lines from 0 and odd lines from 2000h.
#include <array>
#include <cstdint>
#include <span>

#include "platform/cga_registers.h"
#include "platform/text_memory.h"
#include "platform/video_adapter.h"

namespace pp::platform {

class Cga final : public VideoAdapter {
 public:
  // Keeps and puts back what it holds (platform/machine_moment.h).
  friend class MachineMoment;

  static constexpr std::uint32_t kMemoryBytes = 0x4000;

  Cga(AddressSpace& memory, PortBus& ports);

  AdapterKind kind() const override { return AdapterKind::kCga; }
  void SetMode(std::uint8_t bios_mode) override;
  ScanMode scan_mode() const override;
  std::uint8_t Read(std::uint32_t linear) override;
  void Write(std::uint32_t linear, std::uint8_t value) override;

  std::uint8_t bios_mode() const { return bios_mode_; }
  const CgaModeControl& mode_control() const { return cga_registers_.mode_control(); }
  const CgaColourSelect& colour_select() const { return cga_registers_.colour_select(); }
  std::span<const std::uint8_t> memory() const { return memory_; }

 private:
  std::uint8_t bios_mode_ = 3;
  CgaRegisters cga_registers_;
  std::array<std::uint8_t, kMemoryBytes> memory_{};
};

}  // namespace pp::platform
