#pragma once
// A program with a zone table, a flag table and a person table of its own, and the buffers a
// portrait is drawn through, for the zone hit test and the person commands.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/machine.h"
#include "program/program.h"
#include "program/world_records.h"

namespace pp::testing {

struct Zone {
  std::int16_t left, top, right, bottom;
};

class ZoneTest : public ::testing::Test {
 protected:
  ZoneTest() : machine_(platform::DefaultMachineConfig()), p_(machine_) {
    p_.world.FlagTable = flags_;
    p_.world.ZoneTable = zones_;
    p_.world.PersonTable = persons_;
    p_.pictures.ImageBank = bank_;
    p_.pictures.LineBuffer = line_buffer_;
    p_.display.BackBuffer = back_buffer_;
  }

  void SetZone(int index, Zone z) {
    const std::size_t at = static_cast<std::size_t>(index) * kZoneRecordBytes;
    const std::array<std::int16_t, 4> values{z.left, z.top, z.right, z.bottom};
    for (std::size_t i = 0; i < values.size(); ++i) {
      zones_[at + 2 * i] = static_cast<std::uint8_t>(values[i] & 0xFF);
      zones_[at + 2 * i + 1] = static_cast<std::uint8_t>((values[i] >> 8) & 0xFF);
    }
  }
  void PointAt(std::uint16_t row, std::uint16_t column) { p_.input.PointerCursor = {row, column}; }

  platform::Machine machine_;
  Program p_;
  std::array<std::uint8_t, 256> flags_{};
  std::array<std::uint8_t, 168> zones_{};
  std::array<std::uint8_t, 80> persons_{};
  std::vector<std::uint8_t> bank_ = std::vector<std::uint8_t>(33000);
  std::vector<std::uint8_t> line_buffer_ = std::vector<std::uint8_t>(64000);
  std::vector<std::uint8_t> back_buffer_ = std::vector<std::uint8_t>(64000);
};

}  // namespace pp::testing
