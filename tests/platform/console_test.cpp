#include "platform/console.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/machine.h"

namespace pp::platform {
namespace {

MachineConfig TestConfig() {
  MachineConfig config = DefaultMachineConfig();
  config.poll_cost = 100;
  return config;
}

// A host that types one key at the poll it is told to, and looks at the machine as it does.
class TypingHost : public HostHooks {
 public:
  void OnConsolePoll(Machine& machine) override {
    ++calls;
    seen_now.push_back(machine.clock.Now());
    if (calls == type_at_call) machine.console.PushExtended(0x4B);
    // A host that polls the console itself must not be called back from inside.
    if (poll_inside) machine.console.DirectInput();
  }
  int calls = 0;
  int type_at_call = 0;
  bool poll_inside = false;
  std::vector<Cycles> seen_now;
};

TEST(ConsoleTest, PollCostsTimeLetsTheHostTypeThenReads) {
  Machine machine(TestConfig());
  TypingHost host;
  host.type_at_call = 2;
  machine.SetHost(&host);

  EXPECT_FALSE(machine.console.DirectInput().has_value());
  // The host's key is there for the very poll that let it type.
  EXPECT_EQ(machine.console.DirectInput(), std::optional<std::uint8_t>{0});
  EXPECT_EQ(machine.console.DirectInput(), std::optional<std::uint8_t>{0x4B});
  EXPECT_EQ(host.calls, 3);
  EXPECT_EQ(host.seen_now, (std::vector<Cycles>{100, 200, 300}));
  EXPECT_EQ(machine.console.Polls(), 3u);
}

TEST(ConsoleTest, PollIsADeliveryPoint) {
  Machine machine(TestConfig());
  int ticks = 0;
  machine.clock.SetVector(kTimerTickVector, {[](void* c) { ++*static_cast<int*>(c); }, &ticks});
  machine.clock.Advance(kTickCycles - 50);
  machine.console.DirectInput();
  EXPECT_EQ(ticks, 1);
}

TEST(ConsoleTest, HostPollingFromItsHookIsNotReentered) {
  Machine machine(TestConfig());
  TypingHost host;
  host.poll_inside = true;
  host.type_at_call = 1;
  machine.SetHost(&host);
  // The inner poll takes the 0; the outer one finds the scan code.
  EXPECT_EQ(machine.console.DirectInput(), std::optional<std::uint8_t>{0x4B});
  EXPECT_EQ(host.calls, 1);
}

TEST(ConsoleTest, FlushDropsWaitingBytesWithoutAskingTheHost) {
  Machine machine(TestConfig());
  TypingHost host;
  host.type_at_call = 1;
  machine.SetHost(&host);
  machine.console.PushByte('a');
  machine.console.PushExtended(0x48);
  EXPECT_EQ(machine.console.Waiting(), 3u);
  machine.console.Flush();
  EXPECT_TRUE(machine.console.Empty());
  EXPECT_EQ(host.calls, 0);
  machine.console.PushByte('b');
  EXPECT_EQ(machine.console.DirectInput(), std::optional<std::uint8_t>{'b'});
}

TEST(ConsoleTest, OutputStopsAtTheDollar) {
  Machine machine(TestConfig());
  machine.console.CaptureOutput(true);
  machine.console.OutputString("no memory\r\n\a$ignored");
  machine.console.OutputChar(7);
  machine.console.OutputString("no dollar");
  EXPECT_EQ(machine.console.CapturedOutput(), "no memory\r\n\a\ano dollar");
}

}  // namespace
}  // namespace pp::platform
