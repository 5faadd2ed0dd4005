/*
 * Runs small programs, written as lambdas, on an emulated machine under RunHeadless and checks
 * when the steps of an input script take effect. The program's polls of the console drive a run:
 * keys, waits, joystick steps and snapshots happen in script order as DirectInput is called, and
 * machine time passes there too. A program that returns gives the run its status. One that keeps
 * polling after the script is used up is ended by the runner once the screen has been still for 5
 * s of machine time, so a status of 99 would mean that the runner never stepped in.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "headless/input_script.h"
#include "headless/runner.h"
#include "host/png_writer.h"
#include "host/scan_out.h"
#include "platform/machine.h"

namespace pp::headless {
namespace {

using platform::Cycles;
using platform::Machine;
using platform::MillisecondsToCycles;

std::unique_ptr<Machine> MakeMachine(Cycles poll_cost) {
  platform::MachineConfig config = platform::DefaultMachineConfig();
  config.poll_cost = poll_cost;
  return std::make_unique<Machine>(config);
}

// A parse error fails the calling test but does not stop it; the options come back either way,
// with everything but the script at its default.
HeadlessOptions Script(const std::string& text) {
  HeadlessOptions options;
  std::string error;
  EXPECT_TRUE(ParseInputScript(text, "test", &options.script, &error)) << error;
  return options;
}

// Emptied on each call, so that a PNG or WAV left by an earlier run cannot satisfy a test.
std::filesystem::path TestDir(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(PP_BINARY_DIR) / "key_feeder_test" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// A stand-in for a program that would otherwise poll for ever.
constexpr int kPollCap = 2'000'000;

// The flush is skipped after a 0, the first byte of an extended key, because it would throw away
// the scan code still waiting: Up arrives as 0 and then 72.
TEST(KeyFeederTest, KeysEnterOnlyAtPollsWithEmptyBufferThenRunEndsWithStatus3) {
  auto machine = MakeMachine(platform::DefaultMachineConfig().poll_cost);
  std::vector<int> bytes;
  std::vector<std::size_t> left_waiting;
  Cycles last_key_time = 0;
  const auto program = [&](Machine& m) {
    EXPECT_TRUE(m.console.Empty()) << "a key before the first poll";
    for (int polls = 0; polls < kPollCap; ++polls) {
      // Every command begins with a flush, as the engine's key loop does.
      if (bytes.empty() || bytes.back() != 0) m.console.Flush();
      if (const auto b = m.console.DirectInput()) {
        bytes.push_back(*b);
        left_waiting.push_back(m.console.Waiting());
        last_key_time = m.clock.Now();
      }
    }
    return 99;
  };
  std::ostringstream log;
  const int status = RunHeadless(*machine, Script("a Up byte:200 b*2"), program, log);

  EXPECT_EQ(bytes, (std::vector<int>{'a', 0, 72, 200, 'b', 'b'}));
  // Only the scan code of the extended key ever waits behind a byte just read.
  EXPECT_EQ(left_waiting, (std::vector<std::size_t>{0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(status, kStatusScriptUsedUp);
  EXPECT_NE(log.str().find("input script is used up"), std::string::npos) << log.str();
  // Counted from the last byte read, in machine time, so the speed of the computer running the
  // test does not matter.
  const Cycles idle = machine->clock.Now() - last_key_time;
  EXPECT_GE(idle, MillisecondsToCycles(5000));
  EXPECT_LT(idle, MillisecondsToCycles(5010));
  // The machine outlives the run, so the runner must not leave its host attached.
  EXPECT_EQ(machine->host(), nullptr);
}

TEST(KeyFeederTest, VideoChangesKeepTheRunGoing) {
  auto machine = MakeMachine(platform::DefaultMachineConfig().poll_cost);
  // The program redraws a cell every 2 s of machine time for 20 s, then waits for good.
  Cycles last_draw = 0;
  const auto program = [&](Machine& m) {
    for (int polls = 0; polls < kPollCap; ++polls) {
      m.console.DirectInput();
      const Cycles now = m.clock.Now();
      // Gaps of 2 s stay below the 5 s limit. The ninth draw comes at 18 s or just after, and a
      // tenth would fall no earlier than 20 s, where drawing stops.
      if (now < MillisecondsToCycles(20000) && now - last_draw >= MillisecondsToCycles(2000)) {
        m.memory.Write8(0xB800, 0, static_cast<std::uint8_t>(polls));
        last_draw = now;
      }
    }
    return 99;
  };
  std::ostringstream log;
  EXPECT_EQ(RunHeadless(*machine, Script(""), program, log), kStatusScriptUsedUp);
  EXPECT_GE(machine->clock.Now(), last_draw + MillisecondsToCycles(5000));
  // With an empty script, a runner that ignored the draws would stop at about 5 s, long before
  // this.
  EXPECT_GE(last_draw, MillisecondsToCycles(18000));
}

bool SameFrame(const host::Frame& a, const host::Frame& b) {
  return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

TEST(KeyFeederTest, SnapshotIsTakenAtTheNextPollAfterTheKeysBeforeIt) {
  auto machine = MakeMachine(platform::DefaultMachineConfig().poll_cost);
  HeadlessOptions options = Script("snap:first Enter Up snap:second");
  options.snapshots_dir = TestDir("snap");
  host::Frame before;
  host::Frame after;
  const auto program = [&](Machine& m) {
    // A white-on-blue 'A' in the top left cell of the text screen.
    m.memory.Write8(0xB800, 0, 'A');
    m.memory.Write8(0xB800, 1, 0x1F);
    before = host::ScanOut(*m.video);
    // An empty result also compares unequal to 13, so the loop goes on through polls that bring no
    // key.
    while (m.console.DirectInput() != 13) {
    }
    m.memory.Write8(0xB800, 2, 'B');
    m.memory.Write8(0xB800, 3, 0x4E);
    // Up gives 0 first, which this loop drops, and then 72.
    while (m.console.DirectInput() != 72) {
    }
    m.memory.Write8(0xB800, 4, 'C');
    m.memory.Write8(0xB800, 5, 0x2A);
    after = host::ScanOut(*m.video);
    // The second snapshot needs a poll after the one that returned 72; by now C is on the screen,
    // so a snapshot taken too early would lack it.
    m.console.DirectInput();
    return 7;
  };
  std::ostringstream log;
  EXPECT_EQ(RunHeadless(*machine, options, program, log), 7) << log.str();
  const auto first = host::ReadPng(options.snapshots_dir / "first.png");
  const auto second = host::ReadPng(options.snapshots_dir / "second.png");
  ASSERT_TRUE(first && second);
  // Were the two frames equal, the matches below could not tell the snapshots apart.
  EXPECT_FALSE(SameFrame(before, after));
  EXPECT_TRUE(SameFrame(*first, before));
  EXPECT_TRUE(SameFrame(*second, after));
}

TEST(KeyFeederTest, SnapshotThatCannotBeWrittenEndsTheRun) {
  auto machine = MakeMachine(platform::DefaultMachineConfig().poll_cost);
  HeadlessOptions options = Script("Enter\nsnap:x");
  // Only the parent folder is created, so writing x.png has to fail.
  options.snapshots_dir = TestDir("unwritable") / "missing";
  const auto program = [](Machine& m) {
    for (int polls = 0; polls < kPollCap; ++polls) m.console.DirectInput();
    return 99;
  };
  std::ostringstream log;
  EXPECT_EQ(RunHeadless(*machine, options, program, log), kStatusRunnerFailure);
  EXPECT_NE(log.str().find("line 2"), std::string::npos) << log.str();
}

TEST(KeyFeederTest, WaitLetsMachineTimePassWithNoKey) {
  // The default poll cost, and polls that cost nothing, where the wait must move the clock.
  for (const Cycles poll_cost : {platform::DefaultMachineConfig().poll_cost, Cycles{0}}) {
    auto machine = MakeMachine(poll_cost);
    std::vector<int> bytes;
    Cycles first_poll = 0;
    Cycles x_time = 0;
    const auto program = [&](Machine& m) {
      for (int polls = 0; polls < kPollCap && bytes.size() < 2; ++polls) {
        const auto b = m.console.DirectInput();
        // Read once the first poll has returned, so that poll's own cost is left out of the
        // measured wait.
        if (polls == 0) first_poll = m.clock.Now();
        if (b) {
          bytes.push_back(*b);
          // Set for x and again for y, so the limits below cover both keys and wait:0 may add next
          // to nothing.
          x_time = m.clock.Now();
        }
      }
      return 0;
    };
    std::ostringstream log;
    EXPECT_EQ(RunHeadless(*machine, Script("wait:250 x wait:0 y"), program, log), 0);
    EXPECT_EQ(bytes, (std::vector<int>{'x', 'y'})) << poll_cost;
    EXPECT_GE(x_time - first_poll, MillisecondsToCycles(250)) << poll_cost;
    // With a poll cost of 0 both limits meet, and the time must be exactly 250 ms.
    EXPECT_LE(x_time - first_poll, MillisecondsToCycles(250) + 2 * poll_cost) << poll_cost;
  }
}

// The keys x, y and z serve as sampling points: the port is read as each arrives, when the joy
// steps before it must already show.
TEST(KeyFeederTest, JoyStepsSetTheGamePort) {
  auto machine = MakeMachine(platform::DefaultMachineConfig().poll_cost);
  struct Seen {
    int byte;
    std::uint32_t x_reads;
    std::uint32_t y_reads;
    bool button_down;
  };
  std::vector<Seen> seen;
  const auto program = [&](Machine& m) {
    while (seen.size() < 3) {
      if (const auto b = m.console.DirectInput()) {
        // Button 0 reads 0 in bit 4 while it is pressed.
        const bool down = (m.ports.In(0x201) & 0x10) == 0;
        seen.push_back({*b, m.game_port.AxisReads(0), m.game_port.AxisReads(1), down});
      }
    }
    return 0;
  };
  std::ostringstream log;
  const std::string script = "joy:left x joy:upright joy:press y joy:release joy:centre z";
  EXPECT_EQ(RunHeadless(*machine, Script(script), program, log), 0);
  ASSERT_EQ(seen.size(), 3u);
  // The stick is centred again before z, so the third sample is the measure for the other two.
  const std::uint32_t centre = seen[2].x_reads;
  EXPECT_EQ(seen[2].y_reads, centre);
  EXPECT_LT(seen[0].x_reads, centre);
  EXPECT_EQ(seen[0].y_reads, centre);
  EXPECT_FALSE(seen[0].button_down);
  EXPECT_GT(seen[1].x_reads, centre);
  EXPECT_LT(seen[1].y_reads, centre);
  EXPECT_TRUE(seen[1].button_down);
  EXPECT_FALSE(seen[2].button_down);
}

TEST(KeyFeederTest, RecordAudioWritesTheSpeakerAsWav) {
  auto machine = MakeMachine(platform::DefaultMachineConfig().poll_cost);
  HeadlessOptions options = Script("");
  options.record_audio = TestDir("audio") / "run.wav";
  const auto program = [](Machine& m) {
    // Channel 2 in square-wave mode with divisor 2712 (440 Hz), then the speaker on for 0.2 s.
    m.ports.Out(0x43, 0xB6);
    // The low byte goes first, then the high one: 2712 is 0x0A98, so 0x98 and then 0x0A.
    m.ports.Out(0x42, 2712 & 0xFF);
    m.ports.Out(0x42, 2712 >> 8);
    // Bits 0 and 1 open the gate of channel 2 and let its output reach the speaker; the other bits
    // are kept.
    m.ports.Out(0x61, m.ports.In(0x61) | 0x03);
    while (m.clock.Now() < MillisecondsToCycles(200)) m.console.DirectInput();
    m.ports.Out(0x61, m.ports.In(0x61) & 0xFC);
    while (m.clock.Now() < MillisecondsToCycles(300)) m.console.DirectInput();
    return 0;
  };
  std::ostringstream log;
  ASSERT_EQ(RunHeadless(*machine, options, program, log), 0) << log.str();

  std::ifstream in(options.record_audio, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  // Stops here if there is nothing after the 44-byte header, since the unsigned subtraction below
  // would wrap on a shorter file.
  ASSERT_GT(bytes.size(), 44u);
  std::vector<std::int16_t> s((bytes.size() - 44) / 2);
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Samples are little-endian. Without the unsigned casts a low byte of 0x80 could be
    // sign-extended and overwrite the high byte.
    s[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[44 + 2 * i]) |
                                     (static_cast<std::uint8_t>(bytes[45 + 2 * i]) << 8));
  }
  // 0.3 s and the short tail, at 48 kHz.
  EXPECT_NEAR(static_cast<double>(s.size()), 0.31 * 48000, 48);
  int rising = 0;
  // Counts upward zero crossings in the first 9600 samples, which are 0.2 s: 440 Hz gives 88.
  for (std::size_t n = 1; n < 9600; ++n) rising += s[n - 1] < 0 && s[n] >= 0;
  EXPECT_NEAR(rising, 88, 2);
  // The speaker goes off near sample 9600; the 1000 samples after that, about 21 ms, are left for
  // the sound to die away.
  for (std::size_t n = 10600; n < s.size(); ++n) ASSERT_EQ(s[n], 0) << n;
}

}  // namespace
}  // namespace pp::headless
