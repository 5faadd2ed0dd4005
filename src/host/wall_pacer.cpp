/*
 * Compares elapsed machine time with elapsed wall time to tell the host how long to sleep. The
 * first Rebase sets both start points; later ones shift the wall side only.
 */
#include "host/wall_pacer.h"

#include <algorithm>

namespace pp::host {

WallPacer::Clock::duration WallPacer::MachineElapsed(platform::Cycles now) const {
  // Whole cycles to nanoseconds without a double's rounding: a day of machine time fits.
  const platform::Cycles cycles = now - machine_start_;
  // Whole seconds and the remainder are scaled apart, since multiplying the full count by a
  // billion would overflow far sooner.
  return std::chrono::duration_cast<Clock::duration>(
      std::chrono::nanoseconds(cycles / platform::kPitHz * 1'000'000'000 +
                               cycles % platform::kPitHz * 1'000'000'000 / platform::kPitHz));
}

WallPacer::Clock::duration WallPacer::SleepFor(platform::Cycles now, Clock::time_point wall,
                                               bool quiet) {
  if (!started_) {
    Rebase(now, wall);
    return Clock::duration::zero();
  }
  const Clock::duration ahead = MachineElapsed(now) - (wall - wall_start_);
  if (ahead < -kMostBehind) {
    Rebase(now, wall);
    return Clock::duration::zero();
  }
  if (now < answer_until_) return Clock::duration::zero();
  // The sleep is the whole lead, not the excess: 30 ms ahead sleeps 30 ms while sounding, but not
  // at all under the default quiet lead.
  return ahead > Lead(quiet) ? ahead : Clock::duration::zero();
}

platform::Cycles WallPacer::NoSleepBefore(platform::Cycles now, Clock::time_point wall,
                                          bool quiet) const {
  if (!started_) return now;
  const Clock::duration room = Lead(quiet) - (MachineElapsed(now) - (wall - wall_start_));
  const auto room_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(room).count();
  // With a 20 ms lead and 5 ms of it used, 15 ms of cycles remain, rounded down to err early.
  const platform::Cycles until = room_ns <= 0 ? now
                                              : now + static_cast<platform::Cycles>(room_ns) *
                                                          platform::kPitHz / 1'000'000'000;
  return std::max(until, answer_until_);
}

void WallPacer::Rebase(platform::Cycles now, Clock::time_point wall) {
  if (!started_) {
    started_ = true;
    machine_start_ = now;
  }
  // Puts the wall start as far back as the machine has run, so the lead at this moment is zero.
  wall_start_ = wall - MachineElapsed(now);
}

}  // namespace pp::host
