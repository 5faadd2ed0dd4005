#include "platform/near_heap.h"

#include <algorithm>

namespace pp::platform {
namespace {

// Heap offsets are near pointers into one 64 KB segment.
constexpr std::uint32_t kSegmentBytes = 0x10000;

}  // namespace

NearHeap::NearHeap(std::uint32_t limit_bytes) : storage_(std::min(limit_bytes, kSegmentBytes)) {}

std::optional<std::uint16_t> NearHeap::Allocate(std::uint16_t bytes) {
  if (bytes > LimitBytes() - used_) return std::nullopt;
  // An empty block asked of a full 64 KB heap still gets an offset inside the segment.
  const auto offset = static_cast<std::uint16_t>(std::min<std::uint32_t>(used_, 0xFFFF));
  used_ += bytes;
  return offset;
}

std::span<std::uint8_t> NearHeap::At(std::uint16_t offset, std::uint16_t bytes) {
  if (offset >= storage_.size()) return {};
  const std::size_t count = std::min<std::size_t>(bytes, storage_.size() - offset);
  return std::span<std::uint8_t>(storage_).subspan(offset, count);
}

}  // namespace pp::platform
