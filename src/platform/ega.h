#pragma once
// The EGA: four 64 KB bit planes behind A000h in graphics mode 0Eh, and an 80 x 25 colour text
// buffer behind B800h in text modes 2 and 3.
#include <array>
#include <cstdint>
#include <span>

#include "platform/text_memory.h"
#include "platform/video_adapter.h"

namespace pp::platform {

// A word for the planes a map mask enables.
struct MaskedWord {
  std::uint8_t mask;
  std::uint16_t word;
};

class Ega final : public VideoAdapter {
 public:
  // Keeps and puts back what it holds (platform/machine_moment.h).
  friend class MachineMoment;

  static constexpr std::uint32_t kPlaneBytes = 0x10000;
  static constexpr std::uint32_t kTextBytes = 0x8000;

  Ega(AddressSpace& memory, PortBus& ports);
  ~Ega() override;
  Ega(const Ega&) = delete;
  Ega& operator=(const Ega&) = delete;

  AdapterKind kind() const override { return AdapterKind::kEga; }
  void SetMode(std::uint8_t bios_mode) override;
  ScanMode scan_mode() const override;
  std::uint8_t Read(std::uint32_t linear) override;
  void Write(std::uint32_t linear, std::uint8_t value) override;
  void WriteBlock(std::uint32_t linear, std::span<const std::uint8_t> bytes) override;

  // Cell lines at `offsets` of the graphics window, each of the same number of words behind
  // their map masks (line i's words at writes.size() / offsets.size() x i, high byte first), in
  // one step: the card is left as the register writes and word writes one by one leave it, the
  // map mask selected and holding the last mask. False, with nothing done, outside graphics mode
  // or the window, or where the words do not share out evenly.
  bool StoreMaskedWords(std::span<const std::uint16_t> offsets, std::span<const MaskedWord> writes);

  // An 8-line cell of 2-byte lines at `offsets` of the graphics window, in every plane (plane
  // p's lines at 16 p of `bytes`), in one step: read as selecting each plane for reads, plane 3
  // first, and reading its lines would, or written as selecting each through the map mask and
  // writing its lines would; the card is left as those register writes leave it. False, with
  // nothing done, outside graphics mode or the window.
  bool ReadCell(std::span<const std::uint16_t, 8> offsets, std::span<std::uint8_t, 64> bytes);
  bool WriteCell(std::span<const std::uint16_t, 8> offsets,
                 std::span<const std::uint8_t, 64> bytes);

  std::uint8_t bios_mode() const { return bios_mode_; }
  std::span<const std::uint8_t> plane(int index) const { return planes_[index & 3]; }
  std::span<const std::uint8_t> text() const { return text_; }

 private:
  // The registers are write-only on the EGA; reads of their ports are undecoded.
  struct Sequencer {
    std::uint8_t index = 0;
    // Index 2: bit p lets a processor write store into plane p.
    std::uint8_t map_mask = 0x0F;
  };
  struct GraphicsController {
    std::uint8_t index = 0;
    // Index 4: the plane a processor read returns.
    std::uint8_t read_map_select = 0;
  };

  bool graphics() const { return bios_mode_ == 0x0E; }
  void WriteSequencer(std::uint8_t value);
  void WriteGraphicsController(std::uint8_t value);
  // Tells the address space where writes go now: the enabled planes in graphics, else here.
  void UpdatePlanarWrites();

  AddressSpace& memory_;
  std::uint8_t bios_mode_ = 3;
  Sequencer sequencer_;
  GraphicsController graphics_controller_;
  std::array<std::array<std::uint8_t, kPlaneBytes>, 4> planes_{};
  // The planar writes of graphics mode for each map mask.
  std::array<PlanarWrites, 16> planar_writes_{};
  std::array<std::uint8_t, kTextBytes> text_{};
};

}  // namespace pp::platform
