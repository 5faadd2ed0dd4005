#pragma once
// The timer chip's channel 2 (ports 42h, 43h) and the speaker bits of port 61h. The speaker's
// output is kept as a time-stamped list of what it sounds.
#include <cstdint>
#include <vector>

#include "platform/clock.h"

namespace pp::platform {

class PortBus;

// From `time` on the speaker sounds a square wave at frequency_hz, or is silent when it is 0.
struct SpeakerEvent {
  Cycles time;
  double frequency_hz;
};

class Pit {
 public:
  // Keeps and puts back what it holds (platform/machine_moment.h).
  friend class MachineMoment;

  Pit(Clock& clock, PortBus& ports);

  // The events since the last Take, in time order; the host's synthesis consumes them.
  std::vector<SpeakerEvent> TakeSpeakerEvents();
  // What the speaker sounds now (0 when silent).
  double CurrentFrequency() const { return current_hz_; }
  std::uint16_t Channel2Divisor() const { return divisor_; }
  std::uint8_t Port61() const { return port61_; }

 private:
  void WriteControl(std::uint8_t value);
  void WriteCounter(std::uint8_t value);
  void Update();
  Clock& clock_;
  std::uint8_t port61_ = 0;
  std::uint8_t mode_ = 0;
  std::uint16_t divisor_ = 0;
  // Channel 2's access mode from its control word: 1 low byte, 2 high byte, 3 both in turn.
  std::uint8_t access_ = 3;
  // Silent until a first count has been written.
  bool loaded_ = false;
  bool low_byte_next_ = true;
  std::uint8_t pending_low_ = 0;
  double current_hz_ = 0;
  Cycles last_event_time_ = 0;
  std::vector<SpeakerEvent> events_;
};

}  // namespace pp::platform
