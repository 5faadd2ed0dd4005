// The timer's channel 2 with the speaker, and the game port.
#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"
#include "platform/game_port.h"
#include "platform/pit.h"
#include "platform/ports.h"

namespace pp::platform {
namespace {

struct DeviceRig {
  Clock clock;
  PortBus ports{clock, 3};
  Pit pit{clock, ports};
  GamePort game_port{ports};

  void LoadDivisor(std::uint16_t divisor) {
    ports.Out(0x43, 0xB6);
    ports.Out(0x42, static_cast<std::uint8_t>(divisor & 0xFF));
    ports.Out(0x42, static_cast<std::uint8_t>(divisor >> 8));
  }
  // The reads after a start that find `bit` set, as the program counts them.
  std::uint32_t CountReads(std::uint8_t bit) {
    ports.Out(0x201, 0);
    std::uint32_t reads = 0;
    while ((ports.In(0x201) & bit) != 0 && reads < 100000) ++reads;
    return reads;
  }
};

std::vector<double> Frequencies(const std::vector<SpeakerEvent>& events) {
  std::vector<double> hz;
  for (const SpeakerEvent& e : events) hz.push_back(e.frequency_hz);
  return hz;
}

TEST(PitTest, SpeakerSoundsOnlyWithBothBitsAndALoadedDivisor) {
  DeviceRig rig;
  // Bits set before any divisor: still silent, so nothing is recorded.
  rig.ports.Out(0x61, 0x03);
  EXPECT_TRUE(rig.pit.TakeSpeakerEvents().empty());
  rig.LoadDivisor(6271);
  const Cycles tone_on = rig.clock.Now();
  EXPECT_EQ(rig.pit.Channel2Divisor(), 6271);
  // The gate alone, then the data bit alone, silence it.
  rig.ports.Out(0x61, 0x01);
  rig.ports.Out(0x61, 0x03);
  rig.ports.Out(0x61, 0x02);
  // A divisor of 0 counts 65536.
  rig.ports.Out(0x61, 0x03);
  rig.LoadDivisor(0);

  const std::vector<SpeakerEvent> events = rig.pit.TakeSpeakerEvents();
  const double tone = 1193182.0 / 6271;
  EXPECT_EQ(Frequencies(events), (std::vector<double>{tone, 0, tone, 0, tone, 1193182.0 / 65536}));
  EXPECT_EQ(events.front().time, tone_on);
  for (std::size_t i = 1; i < events.size(); ++i) EXPECT_GT(events[i].time, events[i - 1].time);
  EXPECT_TRUE(rig.pit.TakeSpeakerEvents().empty());
}

TEST(PitTest, SameToneAgainRecordsNothingAndPort61ReadsBack) {
  DeviceRig rig;
  rig.ports.Out(0x61, 0x4B);
  EXPECT_EQ(rig.ports.In(0x61), 0x4B);
  rig.LoadDivisor(493);
  rig.LoadDivisor(493);
  EXPECT_EQ(rig.pit.TakeSpeakerEvents().size(), 1u);
  EXPECT_DOUBLE_EQ(rig.pit.CurrentFrequency(), 1193182.0 / 493);
  // The speaker bits cleared, the other bits kept: the way the program switches it off.
  rig.ports.Out(0x61, rig.ports.In(0x61) & 0xFC);
  EXPECT_EQ(rig.ports.In(0x61), 0x48);
  EXPECT_EQ(rig.pit.CurrentFrequency(), 0);
}

TEST(GamePortTest, AxisCountsFollowTheStick) {
  struct Case {
    double x, y;
    std::uint32_t x_reads, y_reads;
  };
  // Centre, the ends, and halfway on each side.
  const Case cases[] = {{0, 0, 70, 70},
                        {-1, 1, 20, 130},
                        {1, -1, 130, 20},
                        {-0.5, 0.5, 45, 100},
                        {0.5, -0.5, 100, 45}};
  for (const Case& c : cases) {
    DeviceRig rig;
    rig.game_port.SetStick(c.x, c.y);
    SCOPED_TRACE(testing::Message() << "stick " << c.x << ", " << c.y);
    // Both sticks' axes read the one host stick.
    EXPECT_EQ(rig.CountReads(0x01), c.x_reads);
    EXPECT_EQ(rig.CountReads(0x04), c.x_reads);
    EXPECT_EQ(rig.CountReads(0x02), c.y_reads);
    EXPECT_EQ(rig.CountReads(0x08), c.y_reads);
  }
}

TEST(GamePortTest, ButtonsReadZeroWhilePressedOnBothSticks) {
  DeviceRig rig;
  EXPECT_EQ(rig.ports.In(0x201) & 0xF0, 0xF0);
  rig.game_port.SetButton(0, true);
  EXPECT_EQ(rig.ports.In(0x201) & 0xF0, 0xA0);
  rig.game_port.SetButton(0, false);
  rig.game_port.SetButton(1, true);
  EXPECT_EQ(rig.ports.In(0x201) & 0xF0, 0x50);
}

TEST(GamePortTest, DisconnectedStickNeverRaisesItsAxisBits) {
  DeviceRig rig;
  rig.game_port.SetStick(1, 1);
  rig.game_port.SetConnected(false);
  rig.ports.Out(0x201, 0);
  EXPECT_EQ(rig.ports.In(0x201), 0xF0);
  // A timing under way stops when the stick is pulled out.
  rig.game_port.SetConnected(true);
  rig.ports.Out(0x201, 0);
  EXPECT_EQ(rig.ports.In(0x201) & 0x0F, 0x0F);
  rig.game_port.SetConnected(false);
  EXPECT_EQ(rig.ports.In(0x201) & 0x0F, 0x00);
}

TEST(GamePortTest, LoopInOneStepReadsAsTheLoopReadByRead) {
  // Two rigs in step: one reads the port until the bits clear, the other takes the loop in one
  // step; the count, the outcome, the machine time and every read after it must agree.
  struct Case {
    const char* name;
    double x, y;
    bool connected;
    bool button;
    std::uint8_t bits;
    std::uint32_t reads_first;  // reads made after the start before the loop
    std::uint32_t limit;
  };
  const Case cases[] = {
      {"centred x", 0, 0, true, false, 0x04, 0, 65536},
      {"right, after reads", 1, 0, true, false, 0x01, 40, 65536},
      {"already clear", -1, 0, true, false, 0x04, 30, 65536},
      {"both axes", -1, 1, true, false, 0x03, 5, 65536},
      {"cut at the limit", 1, 1, true, false, 0x08, 0, 50},
      {"a button bit never clears", 0, 0, true, false, 0x14, 0, 300},
      {"a pressed button clears", 0, 0, true, true, 0x14, 0, 300},
      {"unplugged", 1, 1, false, false, 0x04, 0, 65536},
      {"unplugged, a button bit", 0, 0, false, false, 0x10, 0, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceRig by_read;
    DeviceRig in_step;
    for (DeviceRig* rig : {&by_read, &in_step}) {
      rig->game_port.SetStick(c.x, c.y);
      rig->game_port.SetConnected(c.connected);
      rig->game_port.SetButton(0, c.button);
      rig->ports.Out(0x201, 0);
      for (std::uint32_t i = 0; i < c.reads_first; ++i) rig->ports.In(0x201);
    }
    GamePort::LoopReads expected;
    while (expected.reads < c.limit && !expected.cleared) {
      ++expected.reads;
      expected.cleared = (by_read.ports.In(0x201) & c.bits) == 0;
    }
    const GamePort::LoopReads made = in_step.game_port.ReadUntilClear(c.bits, c.limit);
    in_step.ports.AccessesWithoutDelivery(made.reads);
    EXPECT_EQ(made.reads, expected.reads);
    EXPECT_EQ(made.cleared, expected.cleared);
    EXPECT_EQ(in_step.clock.Now(), by_read.clock.Now());
    for (int i = 0; i < 140; ++i) ASSERT_EQ(in_step.ports.In(0x201), by_read.ports.In(0x201)) << i;
  }
}

}  // namespace
}  // namespace pp::platform
