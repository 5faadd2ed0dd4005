#pragma once
// The adapter selection that fills the driver table (program/display_driver.h), and the register
// helper the drivers share.
#include <cstdint>

#include "program/display_driver.h"
#include "program/program.h"

namespace pp {

// The driver table of an adapter letter of the catalogue (format/adapters.h), built from that
// adapter's profile; an empty table for any other letter.
DisplayDriver DriverTemplate(char letter);

// Sets VideoSegment and the two buffer sizes for the adapter letter and copies that adapter's
// DriverTemplate into DisplayDriver. The default adapter, the table's start, changes nothing; any
// other letter is refused earlier, by the entry, and changes nothing here either.
void SelectDisplayDriver(Program& p, char letter);

// Writes index to port, then value to port + 1: an indexed adapter register. Inline: a picture
// selects planes this way at every cell line.
inline void WriteIndexedPort(Program& p, std::uint16_t port, std::uint8_t index,
                             std::uint8_t value) {
  p.machine.ports.Out(port, index);
  p.machine.ports.Out(static_cast<std::uint16_t>(port + 1), value);
}

}  // namespace pp
