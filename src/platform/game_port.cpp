#include "platform/game_port.h"

#include <algorithm>
#include <bit>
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

// The reads that find an axis bit set, for a stick position v from -1 to +1.
std::uint32_t ReadsAt(double v) {
  const double reads = v < 0 ? kCentreReads + v * (kCentreReads - kLowReads)
                             : kCentreReads + v * (kHighReads - kCentreReads);
  return static_cast<std::uint32_t>(std::lround(reads));
}

}  // namespace

GamePort::GamePort(PortBus& ports) : stick_reads_{ReadsAt(0), ReadsAt(0)} {
  NoteStartReads();
  ports.Register(
      kGamePortAddress, this, [](void* port) { return static_cast<GamePort*>(port)->Read(); },
      [](void* port, std::uint8_t) { static_cast<GamePort*>(port)->Start(); });
}

void GamePort::SetStick(double x, double y) {
  // Out-of-range and NaN positions come to rest inside the stick's travel.
  const auto clamp = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -1.0, 1.0); };
  stick_reads_ = {ReadsAt(clamp(x)), ReadsAt(clamp(y))};
  NoteStartReads();
}

void GamePort::SetButton(int button, bool pressed) {
  if (button != 0 && button != 1) return;
  const std::uint8_t bits = ButtonBits(button);
  button_bits_ = static_cast<std::uint8_t>(pressed ? button_bits_ & ~bits : button_bits_ | bits);
}

std::uint32_t GamePort::AxisReads(int axis) const {
  // Axes 0 and 2 are the sticks' x, 1 and 3 their y.
  return stick_reads_[axis & 1];
}

void GamePort::NoteStartReads() {
  for (int axis = 0; axis < 4; ++axis) start_reads_[axis] = connected_ ? AxisReads(axis) : 0;
}

void GamePort::Start() {
  axis_reads_ = start_reads_;
  reads_ = 0;
  // The first read works out the bits.
  next_edge_ = 0;
}

GamePort::LoopReads GamePort::ReadUntilClear(std::uint8_t bits, std::uint32_t limit) {
  if (limit == 0) return {};
  // Unplugged, every read gives the same byte and counts nothing.
  if (!connected_) return (0xF0 & bits) == 0 ? LoopReads{1, true} : LoopReads{limit, false};
  // Read k after the start (reads_ + 1 the next) finds axis a set while k <= axis_reads_[a];
  // the button bits stay as they are.
  std::uint64_t clear_at = reads_ + 1;
  const bool clears = (button_bits_ & bits) == 0;
  for (unsigned axes = bits & 0x0Fu; axes != 0; axes &= axes - 1) {
    const int axis = std::countr_zero(axes);
    clear_at = std::max<std::uint64_t>(clear_at, std::uint64_t{axis_reads_[axis]} + 1);
  }
  const std::uint64_t needed = clear_at - reads_;
  const LoopReads made = clears && needed <= limit
                             ? LoopReads{static_cast<std::uint32_t>(needed), true}
                             : LoopReads{limit, false};
  reads_ += made.reads;
  // The next read works out the bits afresh, as they stand after these.
  next_edge_ = 0;
  return made;
}

std::uint8_t GamePort::Read() {
  // Nothing plugged in: no timer runs and no button closes.
  if (!connected_) return 0xF0;
  // A stick probe reads the port some seventy times at every poll: the axis bits are worked out
  // again only where one of them falls.
  if (++reads_ > next_edge_) {
    axis_bits_ = 0;
    next_edge_ = UINT64_MAX;
    for (int axis = 0; axis < 4; ++axis) {
      if (reads_ > axis_reads_[axis]) continue;
      axis_bits_ = static_cast<std::uint8_t>(axis_bits_ | 1u << axis);
      next_edge_ = std::min<std::uint64_t>(next_edge_, axis_reads_[axis]);
    }
  }
  return button_bits_ | axis_bits_;
}

}  // namespace pp::platform
