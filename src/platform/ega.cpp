#include "platform/ega.h"

#include <algorithm>
#include <cstring>

#include "platform/ports.h"

namespace pp::platform {
namespace {

constexpr std::uint32_t kGraphicsWindow = 0xA0000;
constexpr std::uint32_t kTextWindow = 0xB8000;
constexpr std::uint8_t kMapMaskIndex = 2;
constexpr std::uint8_t kReadMapSelectIndex = 4;

}  // namespace

Ega::Ega(AddressSpace& memory, PortBus& ports) : VideoAdapter(kColourCursor), memory_(memory) {
  // The EGA decodes A000h in graphics and B800h in colour text; both windows come here and the
  // mode decides which one answers.
  memory.Map(kGraphicsWindow, kGraphicsWindow + kPlaneBytes, this);
  memory.Map(kTextWindow, kTextWindow + kTextBytes, this);
  ports.Register(0x3C4, this, nullptr,
                 [](void* ega, std::uint8_t v) { static_cast<Ega*>(ega)->sequencer_.index = v; });
  ports.Register(0x3C5, this, nullptr,
                 [](void* ega, std::uint8_t v) { static_cast<Ega*>(ega)->WriteSequencer(v); });
  ports.Register(0x3CE, this, nullptr, [](void* ega, std::uint8_t v) {
    static_cast<Ega*>(ega)->graphics_controller_.index = v;
  });
  ports.Register(0x3CF, this, nullptr, [](void* ega, std::uint8_t v) {
    static_cast<Ega*>(ega)->WriteGraphicsController(v);
  });
  FillBlankText(text_);
  for (std::uint8_t mask = 0; mask < planar_writes_.size(); ++mask) {
    PlanarWrites& writes = planar_writes_[mask];
    writes = {.begin = kGraphicsWindow, .size = kPlaneBytes, .generation = generation_counter()};
    for (int p = 0; p < 4; ++p) {
      if (mask & (1u << p)) writes.planes[writes.count++] = planes_[p].data();
    }
  }
}

Ega::~Ega() {
  memory_.SetPlanarWrites(nullptr);
}

void Ega::UpdatePlanarWrites() {
  memory_.SetPlanarWrites(graphics() ? &planar_writes_[sequencer_.map_mask] : nullptr);
}

void Ega::WriteSequencer(std::uint8_t value) {
  if ((sequencer_.index & 0x07) != kMapMaskIndex) return;
  const std::uint8_t mask = value & 0x0F;
  if (mask == sequencer_.map_mask) return;
  sequencer_.map_mask = mask;
  UpdatePlanarWrites();
}

void Ega::WriteGraphicsController(std::uint8_t value) {
  if ((graphics_controller_.index & 0x0F) == kReadMapSelectIndex) {
    graphics_controller_.read_map_select = value & 0x03;
  }
}

bool Ega::StoreMaskedWords(std::span<const std::uint16_t> offsets,
                           std::span<const MaskedWord> writes) {
  if (!graphics() || offsets.empty() || writes.empty() || writes.size() % offsets.size() != 0 ||
      std::find(offsets.begin(), offsets.end(), std::uint16_t{0xFFFF}) != offsets.end()) {
    return false;
  }
  const std::size_t per_line = writes.size() / offsets.size();
  // Held apart from the loop: a byte store may alias anything, so the planes' addresses would
  // be read again after each.
  std::uint8_t* const p0 = planes_[0].data();
  std::uint8_t* const p1 = planes_[1].data();
  std::uint8_t* const p2 = planes_[2].data();
  std::uint8_t* const p3 = planes_[3].data();
  const MaskedWord* w = writes.data();
  for (const std::uint16_t offset : offsets) {
    for (std::size_t k = 0; k < per_line; ++k, ++w) {
      // High byte first: the word's two bytes as they lie in a plane.
      const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(w->word >> 8),
                                     static_cast<std::uint8_t>(w->word & 0xFF)};
      const std::uint8_t mask = w->mask;
      if (mask & 1) std::memcpy(p0 + offset, bytes, 2);
      if (mask & 2) std::memcpy(p1 + offset, bytes, 2);
      if (mask & 4) std::memcpy(p2 + offset, bytes, 2);
      if (mask & 8) std::memcpy(p3 + offset, bytes, 2);
    }
  }
  sequencer_.index = kMapMaskIndex;
  sequencer_.map_mask = writes.back().mask & 0x0F;
  UpdatePlanarWrites();
  // Each byte written is one write, whatever the mask.
  *generation_counter() += 2 * writes.size();
  return true;
}

namespace {

bool InWindow(std::span<const std::uint16_t, 8> offsets) {
  return std::none_of(offsets.begin(), offsets.end(), [](std::uint16_t o) { return o == 0xFFFF; });
}

}  // namespace

bool Ega::ReadCell(std::span<const std::uint16_t, 8> offsets, std::span<std::uint8_t, 64> bytes) {
  if (!graphics() || !InWindow(offsets)) return false;
  for (int p = 0; p < 4; ++p) {
    for (std::size_t k = 0; k < offsets.size(); ++k) {
      bytes[16u * p + 2 * k] = planes_[p][offsets[k]];
      bytes[16u * p + 2 * k + 1] = planes_[p][offsets[k] + 1u];
    }
  }
  graphics_controller_.index = kReadMapSelectIndex;
  graphics_controller_.read_map_select = 0;
  return true;
}

bool Ega::WriteCell(std::span<const std::uint16_t, 8> offsets,
                    std::span<const std::uint8_t, 64> bytes) {
  if (!graphics() || !InWindow(offsets)) return false;
  for (int p = 0; p < 4; ++p) {
    for (std::size_t k = 0; k < offsets.size(); ++k) {
      planes_[p][offsets[k]] = bytes[16u * p + 2 * k];
      planes_[p][offsets[k] + 1u] = bytes[16u * p + 2 * k + 1];
    }
  }
  sequencer_.index = kMapMaskIndex;
  sequencer_.map_mask = 0x01;
  UpdatePlanarWrites();
  *generation_counter() += bytes.size();
  return true;
}

void Ega::SetMode(std::uint8_t bios_mode) {
  // Bit 7 asks the BIOS to keep video memory; the modes used here always clear it.
  const std::uint8_t mode = bios_mode & 0x7F;
  if (mode != 0x02 && mode != 0x03 && mode != 0x0E) return;
  bios_mode_ = mode;
  // The mode set programs write mode 0 with all planes enabled and plane 0 selected for reads.
  sequencer_.map_mask = 0x0F;
  graphics_controller_.read_map_select = 0;
  if (graphics()) {
    for (auto& p : planes_) std::fill(p.begin(), p.end(), std::uint8_t{0});
  } else {
    FillBlankText(text_);
  }
  ResetCursorShape();
  UpdatePlanarWrites();
  Touch();
}

ScanMode Ega::scan_mode() const {
  return graphics() ? ScanMode::kEga640x200x16 : ScanMode::kText80x25;
}

std::uint8_t Ega::Read(std::uint32_t linear) {
  if (graphics()) {
    if (linear - kGraphicsWindow < kPlaneBytes) {
      return planes_[graphics_controller_.read_map_select][linear - kGraphicsWindow];
    }
  } else if (linear - kTextWindow < kTextBytes) {
    return text_[linear - kTextWindow];
  }
  return 0xFF;
}

void Ega::Write(std::uint32_t linear, std::uint8_t value) {
  if (graphics()) {
    if (linear - kGraphicsWindow >= kPlaneBytes) return;
    const std::uint32_t offset = linear - kGraphicsWindow;
    // Write mode 0 without set/reset, rotation or logical function: the byte as it stands.
    const std::uint8_t mask = sequencer_.map_mask;
    if (mask & 1) planes_[0][offset] = value;
    if (mask & 2) planes_[1][offset] = value;
    if (mask & 4) planes_[2][offset] = value;
    if (mask & 8) planes_[3][offset] = value;
  } else {
    if (linear - kTextWindow >= kTextBytes) return;
    text_[linear - kTextWindow] = value;
  }
  Touch();
}

void Ega::WriteBlock(std::uint32_t linear, std::span<const std::uint8_t> bytes) {
  if (!graphics()) {
    VideoAdapter::WriteBlock(linear, bytes);
    return;
  }
  if (bytes.empty() || linear - kGraphicsWindow >= kPlaneBytes) return;
  const std::uint32_t offset = linear - kGraphicsWindow;
  const std::size_t count = std::min<std::size_t>(bytes.size(), kPlaneBytes - offset);
  // The map mask is the same for every byte of the block: each enabled plane takes it whole.
  for (int p = 0; p < 4; ++p) {
    if (sequencer_.map_mask & (1u << p)) {
      std::copy_n(bytes.begin(), count, planes_[p].begin() + offset);
    }
  }
  Touch();
}

}  // namespace pp::platform
