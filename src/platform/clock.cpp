#include "platform/clock.h"

namespace pp::platform {

void Clock::DeliverDueTicks() {
  // A handler's own port accesses and DOS calls come back here; it is never re-entered.
  if (in_interrupt_) return;
  while (interrupts_enabled_ && ticks_delivered_ < now_ / kTickCycles) {
    ++ticks_delivered_;
    next_tick_ = (ticks_delivered_ + 1) * kTickCycles;
    const InterruptVector vector = vectors_[kTimerTickVector];
    if (vector.handler == nullptr) continue;
    const Cycles resume_at = now_;
    // The handler runs in its tick's moment, with interrupts off as the CPU leaves them.
    now_ = ticks_delivered_ * kTickCycles;
    in_interrupt_ = true;
    interrupts_enabled_ = false;
    vector.handler(vector.context);
    in_interrupt_ = false;
    interrupts_enabled_ = true;
    now_ = resume_at;
  }
}

}  // namespace pp::platform
