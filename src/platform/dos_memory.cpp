#include "platform/dos_memory.h"

#include <algorithm>

namespace pp::platform {
namespace {

// Segments run to FFFFh; a pool can't reach past the end of the address space.
constexpr std::uint32_t kSegmentLimit = 0x10000;

}  // namespace

DosMemory::DosMemory(std::uint16_t first_segment, std::uint32_t pool_paragraphs)
    : next_segment_(first_segment),
      end_segment_(std::min<std::uint32_t>(kSegmentLimit, first_segment + pool_paragraphs)) {}

DosResult DosMemory::Allocate(std::uint16_t paragraphs) {
  if (destroyed_) return {.value = 0, .error = kDosMemoryControlBlocksDestroyed};
  if (paragraphs > FreeParagraphs()) return {.value = 0, .error = kDosInsufficientMemory};
  const auto segment = static_cast<std::uint16_t>(next_segment_);
  next_segment_ += paragraphs;
  return {.value = segment, .error = 0};
}

std::uint32_t DosMemory::FreeParagraphs() const {
  return end_segment_ - next_segment_;
}

}  // namespace pp::platform
