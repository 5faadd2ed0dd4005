// Each entry of the adapter catalogue against the machine it names: the engine's driver for the
// letter puts that machine's adapter into the entry's graphics mode, and scan-out shows the
// entry's raster, in two colours exactly where the entry says monochrome.
#include <gtest/gtest.h>

#include "display/driver.h"
#include "format/adapters.h"
#include "frame/startup.h"
#include "host/scan_out.h"
#include "platform/machine.h"
#include "program/program.h"

namespace pp {
namespace {

TEST(AdapterCatalogueTest, EveryEntryDescribesItsMachine) {
  for (const AdapterInfo& info : kAdapters) {
    SCOPED_TRACE(info.name);
    platform::MachineConfig config = platform::DefaultMachineConfig();
    config.adapter = info.kind;
    platform::Machine machine(config);
    Program p(machine);
    ASSERT_EQ(machine.video->kind(), info.kind);
    SelectDisplayDriver(p, info.letter);
    AllocateSegments(p);
    p.display.Driver.SetGraphicsMode(p);

    EXPECT_EQ(machine.video->scan_mode(), info.graphics);
    const host::Frame frame = host::ScanOut(*machine.video);
    EXPECT_EQ(frame.width, info.width);
    EXPECT_EQ(frame.height, info.height);
    const std::optional<host::PackedFrame> packed = host::ScanOutPacked(*machine.video);
    ASSERT_TRUE(packed.has_value());
    EXPECT_EQ(packed->width, info.width);
    EXPECT_EQ(packed->height, info.height);
    EXPECT_EQ(packed->bits == 1, info.monochrome);

    // Back in text mode the packed scan has no picture, for every adapter alike.
    p.display.Driver.RestoreTextMode(p);
    EXPECT_FALSE(host::ScanOutPacked(*machine.video).has_value());
  }
}

}  // namespace
}  // namespace pp
