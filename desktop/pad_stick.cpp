/*
 * Turns a pad's state into a stick position, taking the d-pad first and the analogue stick when
 * the d-pad is centred or its opposite directions cancel.
 */
#include "desktop/pad_stick.h"

#include <algorithm>
#include <cmath>

namespace pp::app {
namespace {

double Axis(std::int16_t raw) {
  // -32768 divides to just below -1, hence the clamp.
  const double v = std::clamp(raw / 32767.0, -1.0, 1.0);
  if (std::abs(v) < kDeadZone) return 0.0;
  // Starts from 0 at the dead zone's edge, so there is no jump: 8000 gives 0 and 32767 gives 1.
  const double beyond = (std::abs(v) - kDeadZone) / (1.0 - kDeadZone);
  return v < 0 ? -beyond : beyond;
}

}  // namespace

StickPosition PadStick(const PadInput& pad) {
  const int dx = (pad.right ? 1 : 0) - (pad.left ? 1 : 0);
  const int dy = (pad.down ? 1 : 0) - (pad.up ? 1 : 0);
  if (dx != 0 || dy != 0) return {static_cast<double>(dx), static_cast<double>(dy)};
  return {Axis(pad.left_x), Axis(pad.left_y)};
}

}  // namespace pp::app
