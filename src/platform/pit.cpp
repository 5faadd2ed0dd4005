#include "platform/pit.h"

#include <algorithm>
#include <utility>

#include "platform/ports.h"

namespace pp::platform {
namespace {

constexpr std::uint16_t kChannel2Port = 0x42;
constexpr std::uint16_t kControlPort = 0x43;
constexpr std::uint16_t kSystemControlPort = 0x61;

// Port 61h: bit 0 gates channel 2, bit 1 lets its output through to the speaker.
constexpr std::uint8_t kGateBit = 0x01;
constexpr std::uint8_t kSpeakerDataBit = 0x02;

// Control word fields: channel (bits 7-6), access (bits 5-4), mode (bits 3-1).
constexpr std::uint8_t kChannel2 = 2;
constexpr std::uint8_t kLatchCommand = 0;
constexpr std::uint8_t kAccessLowByte = 1;
constexpr std::uint8_t kAccessHighByte = 2;

}  // namespace

Pit::Pit(Clock& clock, PortBus& ports) : clock_(clock) {
  ports.Register(kChannel2Port, this, nullptr,
                 [](void* pit, std::uint8_t v) { static_cast<Pit*>(pit)->WriteCounter(v); });
  ports.Register(kControlPort, this, nullptr,
                 [](void* pit, std::uint8_t v) { static_cast<Pit*>(pit)->WriteControl(v); });
  ports.Register(
      kSystemControlPort, this, [](void* pit) { return static_cast<Pit*>(pit)->port61_; },
      [](void* pit, std::uint8_t v) {
        auto* self = static_cast<Pit*>(pit);
        self->port61_ = v;
        self->Update();
      });
}

std::vector<SpeakerEvent> Pit::TakeSpeakerEvents() {
  return std::exchange(events_, {});
}

void Pit::WriteControl(std::uint8_t value) {
  if ((value >> 6) != kChannel2) return;
  const std::uint8_t access = (value >> 4) & 3;
  // A latch command freezes the count for reading and leaves the counter running.
  if (access == kLatchCommand) return;
  access_ = access;
  mode_ = (value >> 1) & 7;
  // The chip pauses only the microseconds until the new count is written; the speaker's sound is
  // taken to carry on, so that a note struck again on every tick stays one unbroken tone.
  low_byte_next_ = true;
}

void Pit::WriteCounter(std::uint8_t value) {
  switch (access_) {
    case kAccessLowByte:
      divisor_ = value;
      break;
    case kAccessHighByte:
      divisor_ = static_cast<std::uint16_t>(value << 8);
      break;
    default:
      if (low_byte_next_) {
        pending_low_ = value;
        low_byte_next_ = false;
        return;
      }
      divisor_ = static_cast<std::uint16_t>(pending_low_ | (value << 8));
      low_byte_next_ = true;
      break;
  }
  loaded_ = true;
  Update();
}

void Pit::Update() {
  double hz = 0;
  if ((port61_ & (kGateBit | kSpeakerDataBit)) == (kGateBit | kSpeakerDataBit) && loaded_) {
    // A count of 0 stands for 65536.
    const std::uint32_t divisor = divisor_ == 0 ? 0x10000 : divisor_;
    hz = static_cast<double>(kPitHz) / divisor;
  }
  if (hz == current_hz_) return;
  current_hz_ = hz;
  // A tick delivered late runs at its own due time, which may lie before the last change.
  last_event_time_ = std::max(clock_.Now(), last_event_time_);
  events_.push_back(SpeakerEvent{last_event_time_, hz});
}

}  // namespace pp::platform
