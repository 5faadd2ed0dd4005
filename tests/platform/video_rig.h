#pragma once
// The least of a machine an adapter needs: its address space and port bus.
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
  std::unique_ptr<platform::VideoAdapter> video;
};

inline std::uint32_t Pixel(const host::Frame& frame, int x, int y) {
  return frame.rgb.at(static_cast<std::size_t>(y) * frame.width + x);
}

}  // namespace pp::test
