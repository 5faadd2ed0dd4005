#pragma once
// Machine time, the interrupt vector table and the timer tick.
#include <array>
#include <cstdint>

namespace pp::platform {

// Machine time counts cycles of the timer chip's input clock, so that the tick (every 65536
// cycles) and the speaker's divisors are exact integers.
using Cycles = std::uint64_t;
inline constexpr std::uint32_t kPitHz = 1193182;
inline constexpr Cycles kTickCycles = 65536;

constexpr Cycles MillisecondsToCycles(std::uint64_t ms) {
  return ms * kPitHz / 1000;
}

// An interrupt vector as a callable. Comparable, so that a handler can put back what it found.
struct InterruptVector {
  void (*handler)(void* context) = nullptr;
  void* context = nullptr;
  friend bool operator==(const InterruptVector&, const InterruptVector&) = default;
};

inline constexpr std::uint8_t kTimerTickVector = 0x1C;

class Clock {
 public:
  // Keeps and puts back what it holds (platform/machine_moment.h).
  friend class MachineMoment;

  Cycles Now() const { return now_; }
  // Time passes; ticks that fall due are delivered at the next delivery point.
  void Advance(Cycles cycles) { now_ += cycles; }

  void DisableInterrupts() { interrupts_enabled_ = false; }
  void EnableInterrupts() { interrupts_enabled_ = true; }
  bool InterruptsEnabled() const { return interrupts_enabled_; }

  InterruptVector GetVector(std::uint8_t number) const { return vectors_[number]; }
  void SetVector(std::uint8_t number, InterruptVector vector) { vectors_[number] = vector; }

  // Called at every console poll, port access and DOS call. While interrupts are enabled, runs
  // the 1Ch handler once for every tick that fell due since the last delivery. The handler runs
  // with interrupts disabled and sees Now() as the time its tick fell due. Inline: it runs at
  // every port access, and almost always finds nothing due.
  void DeliveryPoint() {
    if (now_ >= next_tick_ && !in_interrupt_ && interrupts_enabled_) DeliverDueTicks();
  }

  std::uint64_t TicksDelivered() const { return ticks_delivered_; }
  // When the first tick not yet delivered falls due.
  Cycles NextTickDue() const { return next_tick_; }
  bool InInterrupt() const { return in_interrupt_; }

 private:
  void DeliverDueTicks();
  Cycles now_ = 0;
  bool interrupts_enabled_ = true;
  bool in_interrupt_ = false;
  std::uint64_t ticks_delivered_ = 0;
  // When the first tick not yet delivered falls due: (ticks_delivered_ + 1) ticks.
  Cycles next_tick_ = kTickCycles;
  std::array<InterruptVector, 256> vectors_{};
};

}  // namespace pp::platform
