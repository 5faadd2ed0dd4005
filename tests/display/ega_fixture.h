#pragma once
// A machine with the EGA, a Program over it with its buffers allocated as start-up does, and
// readers of the adapter's planes in screen pixels.
#include <gtest/gtest.h>

#include <cstdint>

#include "display/driver.h"
#include "display/driver_cases.h"
#include "frame/startup.h"
#include "platform/ega.h"
#include "platform/machine.h"
#include "program/program.h"

namespace pp::testing {

class EgaFixture : public ::testing::Test {
 protected:
  EgaFixture() : machine_(platform::DefaultMachineConfig()), p_(machine_) { AllocateSegments(p_); }

  const platform::Ega& ega() const { return static_cast<const platform::Ega&>(*machine_.video); }
  std::uint8_t PlaneByte(int plane, std::size_t offset) const { return ega().plane(plane)[offset]; }

  // The colour value of screen pixel (x, y) of the 640 x 200 screen.
  int ScreenColour(int x, int y) const {
    const std::size_t offset = 80 * y + x / 8;
    const int bit = 7 - x % 8;
    int colour = 0;
    for (int plane = 0; plane < 4; ++plane) {
      colour |= ((PlaneByte(plane, offset) >> bit) & 1) << plane;
    }
    return colour;
  }

  // Writes each plane's byte at every offset of the 200 lines through Map Mask.
  void FillScreen(std::uint8_t (*pattern)(int plane, std::size_t offset)) {
    for (int plane = 0; plane < 4; ++plane) {
      WriteIndexedPort(p_, 0x3C4, 2, static_cast<std::uint8_t>(1 << plane));
      for (std::uint16_t offset = 0; offset < 16000; ++offset) {
        machine_.memory.Write8(0xA000, offset, pattern(plane, offset));
      }
    }
  }

  platform::Machine machine_;
  Program p_;
};

}  // namespace pp::testing
