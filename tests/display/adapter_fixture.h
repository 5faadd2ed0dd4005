#pragma once
// A machine with one of the adapters, a Program over it with that adapter's driver selected, its
// buffers allocated as start-up does at the driver's sizes, the graphics mode set, and the
// logical screen read back through the adapter's scan-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <span>

#include "display/driver.h"
#include "display/driver_cases.h"
#include "frame/startup.h"
#include "host/palette.h"
#include "host/scan_out.h"
#include "platform/machine.h"
#include "program/program.h"

namespace pp::testing {

struct AdapterCase {
  const char* name;
  platform::AdapterKind kind;
  char letter;
};
inline void PrintTo(const AdapterCase& adapter, std::ostream* os) {
  *os << adapter.name;
}

inline constexpr std::array<AdapterCase, 4> kOtherAdapters = {{
    {"Cga", platform::AdapterKind::kCga, 'C'},
    {"Pc1512", platform::AdapterKind::kPc1512, 'A'},
    {"Tandy", platform::AdapterKind::kTandy, 'T'},
    {"Hercules", platform::AdapterKind::kHercules, 'H'},
}};

// The EGA beside them, for what every driver must do alike.
inline constexpr std::array<AdapterCase, 5> kAllAdapters = {{
    {"Ega", platform::AdapterKind::kEga, 'E'},
    kOtherAdapters[0],
    kOtherAdapters[1],
    kOtherAdapters[2],
    kOtherAdapters[3],
}};

inline platform::MachineConfig ConfigFor(platform::AdapterKind kind) {
  platform::MachineConfig config = platform::DefaultMachineConfig();
  config.adapter = kind;
  return config;
}

class AdapterFixture {
 protected:
  explicit AdapterFixture(const AdapterCase& adapter)
      : adapter_(adapter), machine_(ConfigFor(adapter.kind)), p_(machine_) {
    SelectDisplayDriver(p_, adapter.letter);
    AllocateSegments(p_);
    p_.display.Driver.SetGraphicsMode(p_);
  }

  // Every byte of video memory from segment:0 on, bytes of them, written with its Background.
  void FillVideo(std::uint16_t segment, std::uint32_t bytes) {
    for (std::uint32_t offset = 0; offset < bytes; ++offset) {
      machine_.memory.Write8(segment, static_cast<std::uint16_t>(offset), Background(offset));
    }
  }

  template <typename Adapter>
  const Adapter& adapter() const {
    return static_cast<const Adapter&>(*machine_.video);
  }

  bool tandy() const { return adapter_.letter == 'T'; }
  bool one_bit() const { return adapter_.letter == 'C' || adapter_.letter == 'H'; }

  // ColourPair k of a ColourTable, given as the file's colour numbers and held as loading holds
  // them: shifted into bits 7 to 4, except on the Tandy.
  void SetPair(int set, int k, int first, int second) {
    const int shift = tandy() ? 0 : 4;
    p_.display.ColourFile[32 * set + 2 * k] = static_cast<std::uint8_t>(first << shift);
    p_.display.ColourFile[32 * set + 2 * k + 1] = static_cast<std::uint8_t>(second << shift);
  }

  void SetCellLine(std::size_t offset, std::array<std::uint8_t, 4> bytes) {
    std::copy(bytes.begin(), bytes.end(), p_.pictures.LineBuffer.begin() + offset);
  }

  // How the monitor shows a colour number: black or white on the one-bit adapters.
  std::uint32_t Shown(int colour) const {
    if (one_bit()) return colour >= 8 ? host::kMonoWhite : host::kMonoBlack;
    return host::kRgbiPalette[colour];
  }

  // The two screen pixels of logical pixel (x, y) of the 320 x 200 screen; on the Tandy both
  // are its one screen pixel. The Hercules shows the logical screen 40 pixels in, 74 lines down.
  std::array<std::uint32_t, 2> LogicalPixel(const host::Frame& frame, int x, int y) const {
    if (tandy()) {
      const std::uint32_t pixel = frame.rgb[std::size_t{320} * y + x];
      return {pixel, pixel};
    }
    const bool hercules = adapter_.letter == 'H';
    const int sx = 2 * x + (hercules ? 40 : 0);
    const int sy = y + (hercules ? 74 : 0);
    const std::size_t at = static_cast<std::size_t>(frame.width) * sy + sx;
    return {frame.rgb[at], frame.rgb[at + 1]};
  }

  // What a logical pixel of ColourPair (first, second) on line y looks like.
  std::array<std::uint32_t, 2> PairPixel(int first, int second, int y) const {
    if (tandy()) return {Shown(first), Shown(first)};
    return y % 2 == 0 ? std::array{Shown(first), Shown(second)}
                      : std::array{Shown(second), Shown(first)};
  }

  host::Frame Screen() const { return host::ScanOut(*machine_.video); }

  AdapterCase adapter_;
  platform::Machine machine_;
  Program p_;
};

}  // namespace pp::testing
