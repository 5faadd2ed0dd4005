#pragma once
// The installed display adapter: its video memory (a MemoryHandler over its window), its
// registers on the port bus, and the BIOS set-mode and cursor services it answers.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/address_space.h"
#include "platform/text_memory.h"

namespace pp::platform {

class PortBus;

enum class AdapterKind : std::uint8_t { kEga, kCga, kPc1512, kTandy, kHercules };

// What the monitor shows, which tells the host's scan-out how to read video memory.
enum class ScanMode : std::uint8_t {
  kText80x25,         // colour text at B800h (mono text at B000h on the Hercules)
  kEga640x200x16,     // BIOS mode 0Eh, four planes at A000h
  kCga640x200x2,      // BIOS mode 6, two line banks at B800h
  kPc1512640x200x16,  // mode 6 with the PC1512's four planes at B800h
  kTandy320x200x16,   // BIOS mode 9, four line banks, two pixels a byte
  kHercules720x348,   // graphics page 0 at B000h, four line banks
};

class VideoAdapter : public MemoryHandler {
 public:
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

// The adapter a launcher's letter names: E, C, A, T or H, upper case only.
std::optional<AdapterKind> AdapterForLetter(char letter);

// Makes the adapter of that kind, registers its ports and maps its memory.
std::unique_ptr<VideoAdapter> MakeVideoAdapter(AdapterKind kind, AddressSpace& memory,
                                               PortBus& ports);

}  // namespace pp::platform
