#pragma once
// A program on a machine with one adapter, that adapter's driver selected, its buffers allocated
// as start-up does, a LineBuffer picture using every colour number with two different colours in
// every pair, and the graphics mode set.
#include <cstdint>

#include "display/driver.h"
#include "frame/startup.h"
#include "platform/machine.h"
#include "program/program.h"

namespace pp::bench {

struct DriverRig {
  DriverRig(platform::AdapterKind kind, char letter) : machine(ConfigFor(kind)), p(machine) {
    SelectDisplayDriver(p, letter);
    AllocateSegments(p);
    for (std::size_t i = 0; i < p.pictures.LineBuffer.size(); ++i) {
      p.pictures.LineBuffer[i] = static_cast<std::uint8_t>(i * 37 + i / 97);
    }
    for (std::size_t i = 0; i < p.display.ColourFile.size(); ++i) {
      p.display.ColourFile[i] = static_cast<std::uint8_t>((i * 7 + 1) << 4);
    }
    p.display.Driver.SetGraphicsMode(p);
  }

  static platform::MachineConfig ConfigFor(platform::AdapterKind kind) {
    platform::MachineConfig config = platform::DefaultMachineConfig();
    config.adapter = kind;
    return config;
  }

  platform::Machine machine;
  Program p;
};

}  // namespace pp::bench
