#include "music/speaker.h"

namespace pp {
namespace {

constexpr std::uint16_t kChannel2Port = 0x42;
constexpr std::uint16_t kTimerControlPort = 0x43;
constexpr std::uint16_t kSystemControlPort = 0x61;
// Port 61h: bit 0 gates channel 2, bit 1 passes its output to the speaker.
constexpr std::uint8_t kSpeakerBits = 0x03;
// Channel 2, low byte then high byte, mode 3 (square wave), binary count.
constexpr std::uint8_t kChannel2SquareWave = 0xB6;

}  // namespace

void SpeakerTone(Program& p, std::uint16_t divisor) {
  platform::PortBus& ports = p.machine.ports;
  ports.Out(kSystemControlPort, ports.In(kSystemControlPort) | kSpeakerBits);
  ports.Out(kTimerControlPort, kChannel2SquareWave);
  ports.Out(kChannel2Port, static_cast<std::uint8_t>(divisor & 0xFF));
  ports.Out(kChannel2Port, static_cast<std::uint8_t>(divisor >> 8));
}

void SpeakerOff(Program& p) {
  platform::PortBus& ports = p.machine.ports;
  ports.Out(kSystemControlPort,
            static_cast<std::uint8_t>(ports.In(kSystemControlPort) & ~kSpeakerBits));
}

}  // namespace pp
