#pragma once
// The installed display adapter: its video memory (a MemoryHandler over its window), its
// registers on the port bus, and the BIOS set-mode and cursor services it answers.
#include <cstdint>
#include <memory>
#include <optional>

#include "format/adapters.h"
#include "platform/address_space.h"
#include "platform/text_memory.h"

namespace pp::platform {

class PortBus;

// The adapters' kinds and the scan modes are the catalogue's (format/adapters.h).
using ::pp::AdapterKind;
using ::pp::ScanMode;

class VideoAdapter : public MemoryHandler {
 public:
  // Keeps and puts back what it holds (platform/machine_moment.h).
  friend class MachineMoment;

  virtual AdapterKind kind() const = 0;
  // Interrupt 10h function 00h: switches mode and clears video memory.
  virtual void SetMode(std::uint8_t bios_mode) = 0;
  virtual ScanMode scan_mode() const = 0;
  // Interrupt 10h function 01h.
  void SetCursorShape(std::uint8_t start_line, std::uint8_t end_line) {
    cursor_shape_ = {start_line, end_line};
  }
  const CursorShape& cursor_shape() const { return cursor_shape_; }
  // Bumped by every write that may change the picture, so a host presents only changed frames.
  std::uint64_t generation() const { return generation_; }

 protected:
  // text_cursor: the shape this adapter's BIOS gives every text mode.
  explicit VideoAdapter(CursorShape text_cursor)
      : text_cursor_(text_cursor), cursor_shape_(text_cursor) {}

  void Touch() { ++generation_; }
  // For a write path that bumps the generation itself (platform/address_space.h).
  std::uint64_t* generation_counter() { return &generation_; }
  // What a mode set leaves.
  void ResetCursorShape() { cursor_shape_ = text_cursor_; }

 private:
  CursorShape text_cursor_;
  CursorShape cursor_shape_;
  std::uint64_t generation_ = 0;
};

// The adapter a launcher's letter names in the catalogue, upper case only.
std::optional<AdapterKind> AdapterForLetter(char letter);

// Makes the adapter of that kind, registers its ports and maps its memory.
std::unique_ptr<VideoAdapter> MakeVideoAdapter(AdapterKind kind, AddressSpace& memory,
                                               PortBus& ports);

}  // namespace pp::platform
