#include "display/driver.h"

#include <array>

#include "display/cga_driver.h"
#include "display/ega_driver.h"
#include "display/hercules_driver.h"
#include "display/pc1512_driver.h"
#include "display/tandy_driver.h"
#include "program/program.h"

namespace pp {
namespace {

struct AdapterEntry {
  char letter;
  std::uint16_t video_segment;
  // 0: the sizes the table starts with (4000 paragraphs) stay.
  std::uint16_t buffer_paragraphs;
  std::uint16_t text_screen_segment;
  // The adapter's DriverTemplate.
  DisplayDriver (*driver_template)();
};

constexpr std::array<AdapterEntry, 4> kAdapters = {{
    {'C', 0xB800, 2048, 0xB800, &cga::DriverTemplate},
    {'A', 0xB800, 0, 0xB800, &pc1512::DriverTemplate},
    {'T', 0xB800, 2048, 0xB800, &tandy::DriverTemplate},
    {'H', 0xB000, 2048, 0xB000, &hercules::DriverTemplate},
}};

}  // namespace

DisplayDriver DefaultDisplayDriver() {
  return ega::DriverTemplate();
}

void SelectDisplayDriver(Program& p, char letter) {
  // E: the table already holds the EGA driver.
  for (const AdapterEntry& adapter : kAdapters) {
    if (adapter.letter != letter) continue;
    p.display.VideoSegment = adapter.video_segment;
    if (adapter.buffer_paragraphs != 0) {
      p.display.BackBufferSize = adapter.buffer_paragraphs;
      p.display.LineBufferSize = adapter.buffer_paragraphs;
    }
    p.display.text_screen_segment = adapter.text_screen_segment;
    if (adapter.driver_template != nullptr) p.display.Driver = adapter.driver_template();
    return;
  }
}

void WriteIndexedPort(Program& p, std::uint16_t port, std::uint8_t index, std::uint8_t value) {
  p.machine.ports.Out(port, index);
  p.machine.ports.Out(static_cast<std::uint16_t>(port + 1), value);
}

}  // namespace pp
