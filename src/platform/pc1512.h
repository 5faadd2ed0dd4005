#pragma once
// The PC1512's display: the CGA's registers and line layout, with four 16 KB colour planes at
// B800h behind a plane write mask (3DDh) and a plane read select (3DEh), so that mode 6 shows
// 640 x 200 in 16 colours.
#include <array>
#include <cstdint>
#include <span>

#include "platform/cga_registers.h"
#include "platform/text_memory.h"
#include "platform/video_adapter.h"

namespace pp::platform {

class Pc1512 final : public VideoAdapter {
 public:
  // Keeps and puts back what it holds (platform/machine_moment.h).
  friend class MachineMoment;

  static constexpr std::uint32_t kPlaneBytes = 0x4000;

  Pc1512(AddressSpace& memory, PortBus& ports);

  AdapterKind kind() const override { return AdapterKind::kPc1512; }
  void SetMode(std::uint8_t bios_mode) override;
  ScanMode scan_mode() const override;
  std::uint8_t Read(std::uint32_t linear) override;
  void Write(std::uint32_t linear, std::uint8_t value) override;

  std::uint8_t bios_mode() const { return bios_mode_; }
  const CgaModeControl& mode_control() const { return cga_registers_.mode_control(); }
  // In 640-pixel graphics the colour select's low four bits say which planes the monitor shows.
  const CgaColourSelect& colour_select() const { return cga_registers_.colour_select(); }
  std::span<const std::uint8_t> plane(int index) const { return planes_[index & 3]; }

 private:
  struct PlaneRegisters {
    // 3DDh: bit p lets a processor write store into plane p.
    std::uint8_t write_mask = 0x0F;
    // 3DEh: the plane a processor read returns.
    std::uint8_t read_select = 0;
  };

  std::uint8_t bios_mode_ = 3;
  CgaRegisters cga_registers_;
  PlaneRegisters plane_registers_;
  std::array<std::array<std::uint8_t, kPlaneBytes>, 4> planes_{};
};

}  // namespace pp::platform
