#include "platform/address_space.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#ifndef __EMSCRIPTEN__
#include <sys/mman.h>
#endif

namespace pp::platform {
namespace {

constexpr std::uint32_t kAddressLimit = 0x100000;

}  // namespace

namespace {

using Ram = std::array<std::uint8_t, kConventionalBytes>;

// Zero pages the host hands over as they are first touched. calloc promises that only for the
// blocks it maps afresh; once malloc has raised its mapping threshold (as freeing a large block
// does), it takes the block from the heap and writes zeros over all of it.
Ram* MapRam() {
#ifdef __EMSCRIPTEN__
  return static_cast<Ram*>(std::calloc(1, sizeof(Ram)));
#else
  void* ram =
      ::mmap(nullptr, sizeof(Ram), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return ram == MAP_FAILED ? nullptr : static_cast<Ram*>(ram);
#endif
}

}  // namespace

void AddressSpace::FreeRam::operator()(std::array<std::uint8_t, kConventionalBytes>* ram) const {
#ifdef __EMSCRIPTEN__
  std::free(ram);
#else
  ::munmap(ram, sizeof(Ram));
#endif
}

AddressSpace::AddressSpace() : ram_(MapRam()) {
  if (ram_ == nullptr) throw std::bad_alloc();
}

void AddressSpace::WriteRuns(std::uint16_t segment, std::uint16_t offset,
                             std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const std::uint32_t linear = Linear(segment, offset);
    // A run ends where the offset wraps, where conventional memory or a page ends, and at 1 MB.
    std::uint32_t room = 0x10000 - std::uint32_t{offset};
    // Four bytes at A000:0FFE have linear address A0FFEh, which leaves 2 bytes in the page, so
    // they go out as two blocks of 2.
    room = std::min(room, linear < kConventionalBytes ? kConventionalBytes - linear
                                                      : kPageBytes - linear % kPageBytes);
    room = std::min(room, kAddressLimit - linear);
    const std::size_t run = std::min<std::size_t>(room, bytes.size());
    if (linear < kConventionalBytes) {
      std::copy_n(bytes.begin(), run, ram_->begin() + linear);
    } else if (MemoryHandler* handler = Device(linear)) {
      handler->WriteBlock(linear, bytes.first(run));
    }
    // Advances even when no device took the run, so writes to an unmapped page are dropped and the
    // loop still ends.
    bytes = bytes.subspan(run);
    offset = static_cast<std::uint16_t>(offset + run);
  }
}

std::uint16_t AddressSpace::Read16Slow(std::uint16_t segment, std::uint16_t offset) {
  const std::uint8_t low = Read8(segment, offset);
  const std::uint8_t high = Read8(segment, static_cast<std::uint16_t>(offset + 1));
  return static_cast<std::uint16_t>(low | (high << 8));
}

void AddressSpace::Write16(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
  Write8(segment, offset, static_cast<std::uint8_t>(value & 0xFF));
  Write8(segment, static_cast<std::uint16_t>(offset + 1), static_cast<std::uint8_t>(value >> 8));
}

std::span<std::uint8_t> AddressSpace::Conventional(std::uint16_t segment, std::uint32_t bytes) {
  const std::uint32_t begin = std::uint32_t{segment} << 4;
  if (begin >= kConventionalBytes) return {};
  const std::uint32_t count = std::min(bytes, kConventionalBytes - begin);
  return std::span<std::uint8_t>(ram_->data() + begin, count);
}

void AddressSpace::Map(std::uint32_t begin, std::uint32_t end, MemoryHandler* handler) {
  begin = std::max(begin, kConventionalBytes);
  end = std::min(end, kAddressLimit);
  if (begin >= end) return;
  // Whole pages are assigned, so a handler may be asked about addresses outside the range it
  // mapped.
  for (std::uint32_t page = begin / kPageBytes; page * kPageBytes < end; ++page) {
    pages_[page - kConventionalBytes / kPageBytes] = handler;
  }
}

void AddressSpace::UnmapAll() {
  pages_.fill(nullptr);
  // Write8 tests planar_ before the page table, so a pointer left here would keep storing into the
  // old adapter's planes.
  planar_ = &kNoPlanarWrites;
}

}  // namespace pp::platform
