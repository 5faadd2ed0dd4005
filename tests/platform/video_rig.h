/*
 * Wires one video adapter to an address space and a port bus, so that a test can act as the
 * program does: write ports and memory, then scan out a frame and look at single pixels. Memory
 * and port writes change the adapter's state, and Scan draws its frame from that state.
 */
#pragma once
// The least of a machine an adapter needs: its address space and port bus.
#include <array>
#include <cstdint>
#include <memory>

#include "host/scan_out.h"
#include "platform/address_space.h"
#include "platform/clock.h"
#include "platform/ports.h"
#include "platform/video_adapter.h"

namespace pp::test {

using platform::AdapterKind;
using platform::ScanMode;

struct VideoRig {
  explicit VideoRig(platform::AdapterKind kind)
      : video(platform::MakeVideoAdapter(kind, memory, ports)) {}

  std::uint8_t Peek(std::uint16_t segment, std::uint16_t offset) {
    return memory.Read8(segment, offset);
  }
  void Poke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    memory.Write8(segment, offset, value);
  }
  void Out(std::uint16_t port, std::uint8_t value) { ports.Out(port, value); }
  host::Frame Scan() const { return host::ScanOut(*video); }

  platform::Clock clock;
  platform::PortBus ports{clock, 0};
  platform::AddressSpace memory;
  // Must stay last: the adapter is made from memory and ports, which have to exist before it and
  // outlive it.
  std::unique_ptr<platform::VideoAdapter> video;
};

// The Hercules card's register sequence of a driver switching to graphics, page 0.
inline void EnterHerculesGraphics(VideoRig& rig) {
  // The position in the table is the register number, sent to the index port before each value
  // goes to the data port.
  constexpr std::array<std::uint8_t, 12> kCrtc = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02,
                                                  0x58, 0x58, 0x02, 0x03, 0x00, 0x00};
  // The switch must allow graphics before mode control asks for it. The picture stays off while
  // the registers are loaded, and the final 0Ah turns it on.
  rig.Out(0x3BF, 0x01);
  rig.Out(0x3B8, 0x02);
  for (std::uint8_t r = 0; r < kCrtc.size(); ++r) {
    rig.Out(0x3B4, r);
    rig.Out(0x3B5, kCrtc[r]);
  }
  rig.Out(0x3B8, 0x0A);
}

inline std::uint32_t Pixel(const host::Frame& frame, int x, int y) {
  // The checked access throws for an index past the frame's end.
  return frame.rgb.at(static_cast<std::size_t>(y) * frame.width + x);
}

}  // namespace pp::test
