#pragma once
// The real-mode address space: 640 KB of conventional memory, the BIOS data area in it, and the
// video memory windows at A000h, B000h and B800h, each served by the installed adapter.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

namespace pp::platform {

// Linear address of seg:off, wrapped at 1 MB as on an 8086.
constexpr std::uint32_t Linear(std::uint16_t segment, std::uint16_t offset) {
  return ((std::uint32_t{segment} << 4) + offset) & 0xFFFFF;
}

inline constexpr std::uint32_t kConventionalBytes = 0xA0000;
inline constexpr std::uint32_t kPageBytes = 0x1000;

// A device that decodes part of the address space (an adapter's video memory).
class MemoryHandler {
 public:
  virtual ~MemoryHandler() = default;
  virtual std::uint8_t Read(std::uint32_t linear) = 0;
  virtual void Write(std::uint32_t linear, std::uint8_t value) = 0;
  // Bytes to consecutive addresses, none past the 4 KB page `linear` is in: as many Writes,
  // which a device may do at once.
  virtual void WriteBlock(std::uint32_t linear, std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes) Write(linear++, b);
  }
};

// Where a planar adapter's processor writes go: every byte written to [begin, begin + size)
// is stored at the same offset into each of the first `count` planes (those its write mask
// enables), and bumps *generation. The adapter keeps it current as its mode and mask change;
// reads still ask the page's device. Stored here so that a byte written costs no call.
struct PlanarWrites {
  std::uint32_t begin = 0;
  std::uint32_t size = 0;
  std::array<std::uint8_t*, 4> planes{};
  int count = 0;
  std::uint64_t* generation = nullptr;
};

class AddressSpace {
 public:
  // Keeps and puts back what it holds (platform/machine_moment.h).
  friend class MachineMoment;

  AddressSpace();

  // Inline, as drawing reads and writes video memory a byte at a time.
  std::uint8_t Read8(std::uint16_t segment, std::uint16_t offset) {
    const std::uint32_t linear = Linear(segment, offset);
    if (linear < kConventionalBytes) return (*ram_)[linear];
    MemoryHandler* handler = Device(linear);
    // Nothing drives the data bus there.
    return handler != nullptr ? handler->Read(linear) : 0xFF;
  }
  void Write8(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    const std::uint32_t linear = Linear(segment, offset);
    if (linear < kConventionalBytes) {
      (*ram_)[linear] = value;
    } else if (const PlanarWrites& w = *planar_; linear - w.begin < w.size) {
      const std::uint8_t bytes[1] = {value};
      StorePlanar(w, linear - w.begin, bytes);
    } else if (MemoryHandler* handler = Device(linear)) {
      handler->Write(linear, value);
    }
  }
  // Two bytes to seg:offset and the next address, as two Write8s: the word of a cell line.
  void WriteBytePair(std::uint16_t segment, std::uint16_t offset, std::uint8_t first,
                     std::uint8_t second) {
    const PlanarWrites& w = *planar_;
    const std::uint32_t at = Linear(segment, offset) - w.begin;
    if (at < w.size && at + 1 < w.size && offset != 0xFFFF) {
      const std::uint8_t bytes[2] = {first, second};
      StorePlanar(w, at, bytes);
      return;
    }
    Write8(segment, offset, first);
    Write8(segment, static_cast<std::uint16_t>(offset + 1), second);
  }
  // Little-endian words, the offset wrapping within the segment as an 8086 does.
  // Inline for conventional memory: the BIOS data the program reads at every poll.
  std::uint16_t Read16(std::uint16_t segment, std::uint16_t offset) {
    const std::uint32_t linear = Linear(segment, offset);
    if (linear + 1 < kConventionalBytes && offset != 0xFFFF) {
      return static_cast<std::uint16_t>((*ram_)[linear] | (*ram_)[linear + 1] << 8);
    }
    return Read16Slow(segment, offset);
  }
  void Write16(std::uint16_t segment, std::uint16_t offset, std::uint16_t value);
  // Bytes to seg:offset onwards, as that many Write8s (the offset wrapping within the segment),
  // in one call per page of a device.
  void WriteBlock(std::uint16_t segment, std::uint16_t offset,
                  std::span<const std::uint8_t> bytes) {
    const std::uint32_t linear = Linear(segment, offset);
    // The usual block, a few bytes of one page of video memory, in one call.
    if (linear >= kConventionalBytes && linear % kPageBytes + bytes.size() <= kPageBytes &&
        offset + bytes.size() <= 0x10000) {
      if (MemoryHandler* handler = Device(linear)) handler->WriteBlock(linear, bytes);
      return;
    }
    WriteRuns(segment, offset, bytes);
  }

  // Direct access to conventional memory for buffers the program allocated there. The span is
  // clipped to the end of conventional memory.
  std::span<std::uint8_t> Conventional(std::uint16_t segment, std::uint32_t bytes);

  // Maps [begin, end) of the 64 KB windows A000h-FFFFh to a device; unmapped reads give FFh.
  void Map(std::uint32_t begin, std::uint32_t end, MemoryHandler* handler);
  // Clears the planar writes too.
  void UnmapAll();
  // The device keeps `writes` alive and current until it sets another or null. Without any
  // (the default) every write goes to the page's device.
  void SetPlanarWrites(const PlanarWrites* writes) {
    planar_ = writes != nullptr ? writes : &kNoPlanarWrites;
  }

 private:
  // Stores N bytes at `at` of each plane w enables, each run at once, and bumps the generation
  // once a byte.
  template <std::size_t N>
  static void StorePlanar(const PlanarWrites& w, std::uint32_t at, const std::uint8_t (&bytes)[N]) {
    // Read out first: a byte store may alias anything, so w's fields would be read again.
    std::uint8_t* const p0 = w.planes[0];
    std::uint8_t* const p1 = w.planes[1];
    std::uint8_t* const p2 = w.planes[2];
    std::uint8_t* const p3 = w.planes[3];
    const int count = w.count;
    std::uint64_t* const generation = w.generation;
    if (count > 0) std::memcpy(p0 + at, bytes, N);
    if (count > 1) std::memcpy(p1 + at, bytes, N);
    if (count > 2) std::memcpy(p2 + at, bytes, N);
    if (count > 3) std::memcpy(p3 + at, bytes, N);
    *generation += N;
  }
  MemoryHandler* Device(std::uint32_t linear) const {
    return pages_[(linear - kConventionalBytes) / kPageBytes];
  }
  std::uint16_t Read16Slow(std::uint16_t segment, std::uint16_t offset);
  // WriteBlock split where the offset wraps, where conventional memory or a page ends.
  void WriteRuns(std::uint16_t segment, std::uint16_t offset, std::span<const std::uint8_t> bytes);

  struct FreeRam {
    void operator()(std::array<std::uint8_t, kConventionalBytes>* ram) const;
  };
  // Mapped, so that the host hands over zero pages as they are first touched: most of the
  // 640 KB is never used, and writing zeros over all of it was a fifth of a short run's page
  // faults.
  std::unique_ptr<std::array<std::uint8_t, kConventionalBytes>, FreeRam> ram_;
  // One entry per 4 KB page above conventional memory.
  std::array<MemoryHandler*, (0x100000 - kConventionalBytes) / 0x1000> pages_{};
  static constexpr PlanarWrites kNoPlanarWrites{};
  const PlanarWrites* planar_ = &kNoPlanarWrites;
};

}  // namespace pp::platform
