#pragma once
// DOS memory allocation (function 48h) in 16-byte paragraphs from a pool in conventional memory.
#include <cstdint>

#include "platform/dos_result.h"

namespace pp::platform {

class DosMemory {
 public:
  // The pool is [first_segment, first_segment + pool_paragraphs).
  DosMemory(std::uint16_t first_segment, std::uint32_t pool_paragraphs);

  // value = segment of the new block; error 8 when the pool is short, 7 once the arena has been
  // marked destroyed.
  DosResult Allocate(std::uint16_t paragraphs);

  std::uint32_t FreeParagraphs() const;
  // For tests: every later allocation fails with error 7, as after a program overwrote an MCB.
  void DestroyArena() { destroyed_ = true; }

 private:
  // Wider than a segment so that a pool reaching the top of the address space stays exact.
  std::uint32_t next_segment_;
  std::uint32_t end_segment_;
  bool destroyed_ = false;
};

}  // namespace pp::platform
