#include "host/host.h"

#include <gtest/gtest.h>

#include <vector>

namespace pp::host {
namespace {

// Records what the driver asks of it, in order.
class RecordingHost final : public Host {
 public:
  void PumpInput(platform::Machine& machine) override {
    calls.push_back('i');
    if (push_key) machine.console.PushByte('k');
  }
  void QueueSound(std::span<const platform::SpeakerEvent> events, platform::Cycles now) override {
    calls.push_back('s');
    sound.insert(sound.end(), events.begin(), events.end());
    sound_now = now;
  }
  void PresentFrame(const platform::VideoAdapter&) override { calls.push_back('f'); }
  void KeepTime(platform::Cycles now) override {
    calls.push_back('t');
    time_now = now;
  }
  bool push_key = false;
  std::string calls;
  std::vector<platform::SpeakerEvent> sound;
  platform::Cycles sound_now = 0;
  platform::Cycles time_now = 0;
};

TEST(HostDriverTest, PollsRunTheHostAndPresentOnlyChangedFrames) {
  platform::Machine machine(platform::DefaultMachineConfig());
  RecordingHost host;
  HostDriver driver(host);
  machine.SetHost(&driver);

  host.push_key = true;
  // The key the host pumps in at this poll is the one the poll returns.
  EXPECT_EQ(machine.console.DirectInput(), 'k');
  host.push_key = false;
  EXPECT_EQ(host.calls, "isft");
  EXPECT_EQ(host.time_now, machine.clock.Now());

  machine.console.DirectInput();
  EXPECT_EQ(host.calls, "isftist");  // nothing drawn: no frame
  machine.memory.Write8(0xB800, 0, 'X');
  machine.console.DirectInput();
  EXPECT_EQ(host.calls, "isftistisft");

  // Speaker events reach the host at the next poll, with the time they run up to.
  machine.ports.Out(0x43, 0xB6);
  machine.ports.Out(0x42, 0x00);
  machine.ports.Out(0x42, 0x10);
  machine.ports.Out(0x61, 0x03);
  machine.console.DirectInput();
  ASSERT_EQ(host.sound.size(), 1u);
  EXPECT_NEAR(host.sound[0].frequency_hz, platform::kPitHz / 4096.0, 1e-9);
  EXPECT_EQ(host.sound_now, machine.clock.Now());
  machine.SetHost(nullptr);
}

}  // namespace
}  // namespace pp::host
