#include "platform/game_port.h"

#include <algorithm>
#include <cmath>

#include "platform/ports.h"

namespace pp::platform {
namespace {

constexpr std::uint16_t kGamePortAddress = 0x201;

// Reads that find an axis bit set, as a period stick's timer and a read loop on an XT-class
// machine give them: the program takes up to 48 as left or up, 96 and more as right or down.
constexpr double kCentreReads = 70;
constexpr double kLowReads = 20;
constexpr double kHighReads = 130;

// Button 0 reads in bits 4 and 6, button 1 in bits 5 and 7: one bit on each stick.
constexpr std::uint8_t ButtonBits(int button) {
  return button == 0 ? 0x50 : 0xA0;
}

}  // namespace

GamePort::GamePort(PortBus& ports) {
  ports.Register(
      kGamePortAddress, this, [](void* port) { return static_cast<GamePort*>(port)->Read(); },
      [](void* port, std::uint8_t) { static_cast<GamePort*>(port)->Start(); });
}

void GamePort::SetStick(double x, double y) {
  // Out-of-range and NaN positions come to rest inside the stick's travel.
  const auto clamp = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -1.0, 1.0); };
  stick_ = {clamp(x), clamp(y)};
}

void GamePort::SetButton(int button, bool pressed) {
  if (button == 0 || button == 1) buttons_[button] = pressed;
}

std::uint32_t GamePort::AxisReads(int axis) const {
  // Axes 0 and 2 are the sticks' x, 1 and 3 their y.
  const double v = stick_[axis & 1];
  const double reads = v < 0 ? kCentreReads + v * (kCentreReads - kLowReads)
                             : kCentreReads + v * (kHighReads - kCentreReads);
  return static_cast<std::uint32_t>(std::lround(reads));
}

void GamePort::Start() {
  for (int axis = 0; axis < 4; ++axis) {
    remaining_[axis] = connected_ ? AxisReads(axis) : 0;
  }
}

std::uint8_t GamePort::Read() {
  std::uint8_t value = 0xF0;
  // Nothing plugged in: no timer runs and no button closes.
  if (!connected_) return value;
  for (int axis = 0; axis < 4; ++axis) {
    if (remaining_[axis] == 0) continue;
    --remaining_[axis];
    value |= static_cast<std::uint8_t>(1u << axis);
  }
  for (int button = 0; button < 2; ++button) {
    if (buttons_[button]) value &= static_cast<std::uint8_t>(~ButtonBits(button));
  }
  return value;
}

}  // namespace pp::platform
