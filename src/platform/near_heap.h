#pragma once
// The program's near heap inside its 64 KB data segment.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pp::platform {

class NearHeap {
 public:
  // Keeps and puts back what it holds (platform/machine_moment.h).
  friend class MachineMoment;

  // limit_bytes: what the data segment leaves for the heap after static data and stack.
  explicit NearHeap(std::uint32_t limit_bytes);

  // The block's offset within the heap, or nothing when the heap can't hold it (malloc's NULL).
  std::optional<std::uint16_t> Allocate(std::uint16_t bytes);
  std::span<std::uint8_t> At(std::uint16_t offset, std::uint16_t bytes);

  std::uint32_t UsedBytes() const { return used_; }
  std::uint32_t LimitBytes() const { return static_cast<std::uint32_t>(storage_.size()); }

 private:
  std::vector<std::uint8_t> storage_;
  std::uint32_t used_ = 0;
};

}  // namespace pp::platform
