#pragma once
// Holds the machine's time to the wall clock on the desktop and the web page. The machine runs
// in bursts and the host sleeps between them; how far a burst may lead the wall clock depends on
// what the player could notice. While something sounds, a few milliseconds, so the sound's queue
// stays short. While all is quiet (the speaker silent, no pad to read, no key held), a quarter
// of a second or what the host asks for: the waits that only poll run ahead and the host wakes a
// few times a second. Whatever the machine shows or sounds is held back until its moment
// (WaitBeforeOutput), so anything paced by counting polls (a replay's blink, a held stick) keeps
// the pace it has on the wall clock. An input while quiet takes the machine's time as the
// present (Rebase); either way the machine then runs on without sleeping until it has answered
// (Answer, Answered), up to kMostAnswer of machine time, and what it shows or sounds meanwhile
// goes out at once: the answer to a key is shown as soon as it is drawn, as it was on the period
// machine however long the drawing took.
#include <chrono>

#include "platform/clock.h"

namespace pp::host {

class WallPacer {
 public:
  using Clock = std::chrono::steady_clock;

  // How far machine time may run ahead of the wall clock while something sounds, unless the host
  // asks for more: the sound's queue holds this on top of its own depth.
  static constexpr std::chrono::milliseconds kLead{20};
  // And while all is quiet: four wake-ups a second, unless the host asks for fewer.
  static constexpr std::chrono::milliseconds kQuietLead{250};
  // Behind by more than this (the process was stopped, the window dragged), the machine does
  // not race to catch up: the wall clock is taken as it is.
  static constexpr std::chrono::milliseconds kMostBehind{100};
  // An answer to a key takes a few milliseconds of machine time; the lead it may add is bounded.
  static constexpr platform::Cycles kMostAnswer = platform::MillisecondsToCycles(100);

  explicit WallPacer(std::chrono::milliseconds quiet_lead = kQuietLead,
                     std::chrono::milliseconds sound_lead = kLead)
      : quiet_lead_(quiet_lead), sound_lead_(sound_lead) {}

  // How long the host should sleep at machine time `now`: zero while the machine may go on,
  // else until the wall clock has caught up with it. The first call starts the clocks together.
  Clock::duration SleepFor(platform::Cycles now, Clock::time_point wall, bool quiet);
  // The same before the machine shows or sounds what happened at `now` (none while answering).
  Clock::duration WaitBeforeOutput(platform::Cycles now, Clock::time_point wall) {
    return answering_ ? Clock::duration::zero() : SleepFor(now, wall, false);
  }
  // The machine time before which SleepFor cannot ask for a sleep, judged at `wall`: the wall
  // clock only moves on, so a host whose clock is dear to read may skip it until then.
  platform::Cycles NoSleepBefore(platform::Cycles now, Clock::time_point wall, bool quiet) const;
  // The player acted at `wall`: machine time `now` is taken to be that moment.
  void Rebase(platform::Cycles now, Clock::time_point wall);
  // An input reached the machine at `now`: no sleep until its answer is shown (or kMostAnswer
  // of machine time has gone by, for an input that changes nothing).
  void Answer(platform::Cycles now) {
    answer_until_ = now + kMostAnswer;
    answering_ = true;
  }
  void Answered() {
    answer_until_ = 0;
    answering_ = false;
  }

 private:
  Clock::duration MachineElapsed(platform::Cycles now) const;
  Clock::duration Lead(bool quiet) const {
    return quiet ? Clock::duration(quiet_lead_) : Clock::duration(sound_lead_);
  }

  std::chrono::milliseconds quiet_lead_;
  std::chrono::milliseconds sound_lead_;

  bool started_ = false;
  Clock::time_point wall_start_;
  platform::Cycles machine_start_ = 0;
  platform::Cycles answer_until_ = 0;
  bool answering_ = false;
};

}  // namespace pp::host
