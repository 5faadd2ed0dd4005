/*
 * Builds complete machines from a configuration and checks that its settings show up where a
 * program would meet them: in the BIOS equipment word, the memory limits and the clock. The
 * configuration is filled in before the machine is constructed from it. Console polls and port
 * accesses advance the clock by configured costs, so the timing tests compare exact totals. A last
 * test checks that terminating a program carries its status out to the caller.
 */
#include "platform/machine.h"
#include "host/run_to_exit.h"

#include <gtest/gtest.h>

#include "platform/program_exit.h"

namespace pp::platform {
namespace {

TEST(BiosTest, EquipmentWordReportsAdapterAndGamePort) {
  struct Case {
    AdapterKind adapter;
    bool game_port;
    std::uint8_t video_field;
  };
  const Case cases[] = {{AdapterKind::kEga, true, 0b10},
                        {AdapterKind::kCga, false, 0b10},
                        {AdapterKind::kPc1512, true, 0b10},
                        {AdapterKind::kTandy, true, 0b10},
                        {AdapterKind::kHercules, false, 0b11}};
  for (const Case& c : cases) {
    MachineConfig config = DefaultMachineConfig();
    config.adapter = c.adapter;
    config.game_port_installed = c.game_port;
    Machine machine(config);
    SCOPED_TRACE(static_cast<int>(c.adapter));
    // The video field is bits 4 and 5 of the low byte: 11b for the monochrome card and 10b for the
    // colour adapters.
    EXPECT_EQ((machine.bios.EquipmentByte() >> 4) & 3, c.video_field);
    EXPECT_EQ(machine.memory.Read8(0x40, 0x10), machine.bios.EquipmentByte());
    EXPECT_EQ((machine.bios.EquipmentList() >> 12) & 1, c.game_port ? 1 : 0);
  }
}

TEST(BiosTest, EquipmentByteIsRealMemory) {
  Machine machine(DefaultMachineConfig());
  // The way a driver makes the BIOS believe in a monochrome card.
  machine.bios.SetEquipmentByte(machine.bios.EquipmentByte() | 0x30);
  EXPECT_EQ(machine.memory.Read8(0x40, 0x10) & 0x30, 0x30);
  EXPECT_EQ(machine.bios.EquipmentList() & 0xFF, machine.bios.EquipmentByte());
}

TEST(BiosTest, VideoServicesReachTheAdapterAndSystemCallsAreKept) {
  Machine machine(DefaultMachineConfig());
  machine.bios.SetVideoMode(0x0E);
  EXPECT_EQ(machine.video->scan_mode(), ScanMode::kEga640x200x16);
  machine.bios.SetVideoMode(0x03);
  EXPECT_EQ(machine.video->scan_mode(), ScanMode::kText80x25);
  machine.bios.SystemServices(0x0B, 0x1234);
  ASSERT_EQ(machine.bios.system_services_calls().size(), 1u);
  EXPECT_EQ(machine.bios.system_services_calls()[0].ah, 0x0B);
  EXPECT_EQ(machine.bios.system_services_calls()[0].bx, 0x1234);
}

TEST(MachineTest, TakesItsLimitsAndCostsFromTheConfig) {
  MachineConfig config = DefaultMachineConfig();
  // The defaults must not be zero: with a free poll or port access, a program's waiting loop would
  // never move the clock.
  EXPECT_GT(config.poll_cost, 0u);
  EXPECT_GT(config.port_access_cost, 0u);
  config.dos_pool_paragraphs = 4000;
  config.near_heap_bytes = 1000;
  config.poll_cost = 11;
  config.port_access_cost = 3;
  Machine machine(config);
  EXPECT_EQ(machine.dos_memory.FreeParagraphs(), 4000u);
  EXPECT_EQ(machine.near_heap.LimitBytes(), 1000u);
  machine.console.DirectInput();
  machine.ports.In(0x201);
  // One poll at 11 and one port read at 3 make 14.
  EXPECT_EQ(machine.clock.Now(), 14u);
}

TEST(MachineTest, CentredStickProbeCostsWhatTheDefaultsSay) {
  // One empty poll with the probe the program runs on it: a write and 71 reads when centred.
  Machine machine(DefaultMachineConfig());
  machine.console.DirectInput();
  machine.ports.Out(0x201, 0);
  // Starts at 1 to count the read that ends the loop, which the loop body never sees: 70 reads
  // with the bit set and one with it clear make 71.
  int reads = 1;
  while ((machine.ports.In(0x201) & 0x04) != 0) ++reads;
  EXPECT_EQ(reads, 71);
  // One write and 71 reads are 72 port accesses, on top of the single poll.
  EXPECT_EQ(machine.clock.Now(),
            machine.config().poll_cost + 72 * machine.config().port_access_cost);
}

TEST(ProgramExitTest, TerminateUnwindsWithTheStatus) {
  // -1 when Terminate returns.
  EXPECT_EQ(host::RunToExit([] {
              Terminate(104);
              return -1;
            }),
            104);
}

}  // namespace
}  // namespace pp::platform
