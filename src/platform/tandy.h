#pragma once
// The Tandy's display: 32 KB at B800h, text modes 2 and 3 and the 320 x 200 16-colour graphics
// of mode 9 (four line banks of 2000h, two pixels a byte, the left one in the high nibble).
#include <array>
#include <cstdint>
#include <span>

#include "platform/text_memory.h"
#include "platform/video_adapter.h"

namespace pp::platform {

class Tandy final : public VideoAdapter {
 public:
  // Keeps and puts back what it holds (platform/machine_moment.h).
  friend class MachineMoment;

  static constexpr std::uint32_t kMemoryBytes = 0x8000;

  Tandy(AddressSpace& memory, PortBus& ports);

  AdapterKind kind() const override { return AdapterKind::kTandy; }
  void SetMode(std::uint8_t bios_mode) override;
  ScanMode scan_mode() const override;
  std::uint8_t Read(std::uint32_t linear) override;
  void Write(std::uint32_t linear, std::uint8_t value) override;

  std::uint8_t bios_mode() const { return bios_mode_; }
  std::span<const std::uint8_t> memory() const { return memory_; }

 private:
  std::uint8_t bios_mode_ = 3;
  std::array<std::uint8_t, kMemoryBytes> memory_{};
};

}  // namespace pp::platform
