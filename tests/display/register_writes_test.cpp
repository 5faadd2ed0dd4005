// The adapter registers each driver operation writes, in order, read from the port bus.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "display/adapter_fixture.h"
#include "display/font.h"

namespace pp::testing {
namespace {

// One byte written to one port. The defaulted comparison is what lets whole lists of writes be
// compared with EXPECT_EQ.
struct PortWrite {
  std::uint16_t port;
  std::uint8_t value;
  bool operator==(const PortWrite&) const = default;
};
// GoogleTest calls this when a comparison fails, so Map Mask's index write reads as 3c4h=2h. The
// cast to int matters because a uint8_t would be streamed as a character.
void PrintTo(const PortWrite& write, std::ostream* os) {
  *os << std::hex << write.port << "h=" << static_cast<int>(write.value) << "h";
}
using PortWrites = std::vector<PortWrite>;

// An adapter in its graphics mode whose listed ports only record what is written to them.
class LoggedPorts : public AdapterFixture {
 public:
  // The fixture base is built before any handler is registered, so port writes made while it is
  // built are not in the log.
  LoggedPorts(const AdapterCase& adapter, const std::vector<std::uint16_t>& ports)
      : AdapterFixture(adapter) {
    for (const std::uint16_t port : ports) {
      logs_.push_back({this, port});
      // Each port gets the address of its own log entry, so one handler serves them all and learns
      // the port number from the entry.
      machine_.ports.Register(port, &logs_.back(), nullptr, [](void* log, std::uint8_t v) {
        const PortLog& to = *static_cast<PortLog*>(log);
        to.ports->writes.push_back({to.port, v});
      });
    }
  }
  Program& program() { return p_; }
  // One list for all the listed ports, so the order between an index port and its data port is
  // kept.
  PortWrites writes;

 private:
  // Holds a pointer back to the LoggedPorts object, which must therefore stay where it was built
  // while its handlers can run.
  struct PortLog {
    LoggedPorts* ports;
    std::uint16_t port;
  };
  // Where each port's handler finds its log; a deque keeps them in place as it grows.
  std::deque<PortLog> logs_;
};

// Concatenates in argument order; an empty part adds nothing.
PortWrites Join(std::initializer_list<PortWrites> parts) {
  PortWrites all;
  for (const PortWrites& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}
PortWrites Repeat(const PortWrites& part, int times) {
  PortWrites all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The EGA's Map Mask and Read Map Select, each written as index then value.
PortWrites MapMask(std::uint8_t mask) {
  // The mask has one bit per plane, so 8 selects plane 3 alone and 0x0F all four.
  return {{0x3C4, 2}, {0x3C5, mask}};
}
PortWrites ReadMap(std::uint8_t plane) {
  // Takes a plane number, not a mask: ReadMap(3) reads the plane that MapMask(8) writes.
  return {{0x3CE, 4}, {0x3CF, plane}};
}
PortWrites PcWriteMask(std::uint8_t mask) {
  // Same bit per plane as MapMask, but a single write, since this port has no index register in
  // front of it.
  return {{0x3DD, mask}};
}
// Configuration, first mode control, CRT controller registers 0 to 11, final mode control.
PortWrites HerculesMode(std::uint8_t first, std::array<std::uint8_t, 12> crtc,
                        std::uint8_t final_value) {
  PortWrites all = {{0x3BF, 1}, {0x3B8, first}};
  // Each register takes an index write and then its value, so the whole list is 2 + 24 + 1 = 27
  // writes.
  for (std::uint8_t r = 0; r < 12; ++r) {
    all.push_back({0x3B4, r});
    all.push_back({0x3B5, crtc[r]});
  }
  all.push_back({0x3B8, final_value});
  return all;
}

TEST(RegisterWritesTest, EachOperationWritesItsRegistersInOrder) {
  // The cases depend on the order of kAllAdapters: moving an entry would run them on another
  // adapter.
  const AdapterCase& ega = kAllAdapters[0];
  const AdapterCase& cga = kAllAdapters[1];
  const AdapterCase& pc1512 = kAllAdapters[2];
  const AdapterCase& hercules = kAllAdapters[4];
  const std::vector<std::uint16_t> ega_ports = {0x3C4, 0x3C5, 0x3CE, 0x3CF};
  // Shared by the CGA and the PC1512. The CGA case expects no write to any of the four.
  const std::vector<std::uint16_t> cga_ports = {0x3D8, 0x3D9, 0x3DD, 0x3DE};
  const std::vector<std::uint16_t> hercules_ports = {0x3BF, 0x3B8, 0x3B4, 0x3B5};
  const PortWrites planes_3_to_0 = Join({MapMask(8), MapMask(4), MapMask(2), MapMask(1)});
  const PortWrites pc_planes_3_to_0 =
      Join({PcWriteMask(8), PcWriteMask(4), PcWriteMask(2), PcWriteMask(1)});

  // The adapter and the ports are references to the constants above, which must outlive the table.
  struct WritesCase {
    const char* name;
    const AdapterCase& adapter;
    const std::vector<std::uint16_t>& ports;
    std::function<void(Program&)> operation;
    PortWrites expected;
  };
  const WritesCase cases[] = {
      // The mode set leaves the EGA's registers as the BIOS programs them.
      {"EGA SetGraphicsMode",
       ega,
       ega_ports,
       [](Program& p) { p.display.Driver.SetGraphicsMode(p); },
       {}},
      // One cell line: the four plane words, plane 3 first.
      {"EGA DrawPictureAt", ega, ega_ports,
       [](Program& p) { p.display.Driver.DrawPictureAt(p, 8, 0, 8, 1); }, planes_3_to_0},
      {"EGA DrawChar", ega, ega_ports,
       [](Program& p) {
         // Colour 9 is 1001 in binary, planes 3 and 0. Each of the 8 glyph lines selects all
         // planes and then these two, which makes 8 x 2 x 2 = 32 writes.
         p.text.TextColour = 9;
         p.display.Driver.DrawChar(p, 'A' - kFirstGlyphCode);
       },
       Repeat(Join({MapMask(0x0F), MapMask(9)}), 8)},
      {"EGA ClearTextWindow", ega, ega_ports,
       [](Program& p) { p.display.Driver.ClearTextWindow(p); }, MapMask(0x0F)},
      {"EGA ShowPictureWindow", ega, ega_ports,
       [](Program& p) { p.display.Driver.ShowPictureWindow(p); }, planes_3_to_0},
      {"EGA SavePointerBackground", ega, ega_ports,
       [](Program& p) { p.display.Driver.SavePointerBackground(p); },
       Join({ReadMap(3), ReadMap(2), ReadMap(1), ReadMap(0)})},
      {"EGA DrawPointer", ega, ega_ports, [](Program& p) { p.display.Driver.DrawPointer(p); },
       planes_3_to_0},
      {"CGA SetGraphicsMode and ShowFullScreen",
       cga,
       cga_ports,
       [](Program& p) {
         p.display.Driver.SetGraphicsMode(p);
         p.display.Driver.ShowFullScreen(p);
       },
       {}},
      {"PC1512 SetGraphicsMode",
       pc1512,
       cga_ports,
       [](Program& p) { p.display.Driver.SetGraphicsMode(p); },
       {{0x3D9, 0x0F}}},
      // The display is off for the whole copy, and only for the full screen.
      {"PC1512 ShowFullScreen", pc1512, cga_ports,
       [](Program& p) { p.display.Driver.ShowFullScreen(p); },
       Join({{{0x3D8, 0x13}}, pc_planes_3_to_0, {{0x3D8, 0x1B}}})},
      {"PC1512 ShowPictureWindow", pc1512, cga_ports,
       [](Program& p) { p.display.Driver.ShowPictureWindow(p); }, pc_planes_3_to_0},
      {"PC1512 DrawChar", pc1512, cga_ports,
       [](Program& p) {
         // Colour 12 is 1100 in binary, planes 3 and 2. With one write per mask the glyph takes 16
         // writes.
         p.text.TextColour = 12;
         p.display.Driver.DrawChar(p, 'A' - kFirstGlyphCode);
       },
       Repeat(Join({PcWriteMask(0x0F), PcWriteMask(12)}), 8)},
      {"PC1512 ClearTextWindow", pc1512, cga_ports,
       [](Program& p) { p.display.Driver.ClearTextWindow(p); }, PcWriteMask(0x0F)},
      {"PC1512 SavePointerBackground",
       pc1512,
       cga_ports,
       [](Program& p) { p.display.Driver.SavePointerBackground(p); },
       {{0x3DE, 3}, {0x3DE, 2}, {0x3DE, 1}, {0x3DE, 0}}},
      {"PC1512 RestoreTextMode",
       pc1512,
       cga_ports,
       [](Program& p) { p.display.Driver.RestoreTextMode(p); },
       {}},
      {"Hercules SetGraphicsMode", hercules, hercules_ports,
       [](Program& p) { p.display.Driver.SetGraphicsMode(p); },
       HerculesMode(0x02, {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x58, 0x58, 0x02, 0x03, 0x00, 0x00},
                    0x0A)},
      {"Hercules RestoreTextMode", hercules, hercules_ports,
       [](Program& p) { p.display.Driver.RestoreTextMode(p); },
       HerculesMode(0x20, {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C},
                    0x28)},
  };
  for (const WritesCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new adapter for each case, so neither logged writes nor registers carry over from the case
    // before.
    LoggedPorts logged(c.adapter, c.ports);
    // Gives the pointer operations a cell to work on. It is set for every case, and the others
    // expect no writes from it.
    logged.program().input.PointerCursor = {1, 1};
    c.operation(logged.program());
    // Compares number, order and values, so an extra or repeated write fails too. Writes to ports
    // outside the case's list are not seen.
    EXPECT_EQ(logged.writes, c.expected);
  }
}

}  // namespace
}  // namespace pp::testing
