/*
 * Does the front end's work at each console poll: input, sound, a changed frame, then any file
 * fault. KeepTime comes last because it may block until the wall clock catches up.
 */
#include "host/host.h"

#include <vector>

namespace pp::host {

void HostDriver::OnConsolePoll(platform::Machine& machine) {
  host_.PumpInput(machine);
  const std::vector<platform::SpeakerEvent> events = machine.pit.TakeSpeakerEvents();
  host_.QueueSound(events, machine.clock.Now());
  if (machine.video != nullptr) {
    const std::uint64_t generation = machine.video->generation();
    // presented_ forces the first frame out even when the generation still equals the initial 0.
    if (!presented_ || generation != presented_generation_) {
      host_.PresentFrame(*machine.video);
      presented_ = true;
      presented_generation_ = generation;
    }
  }
  if (const std::optional<std::string> fault = faults_.Check(machine.files))
    host_.TellFault(*fault);
  host_.KeepTime(machine.clock.Now());
}

platform::Cycles HostDriver::QuietUntil(platform::Machine& machine) {
  // A frame not shown yet is work for the next poll.
  if (machine.video != nullptr &&
      (!presented_ || machine.video->generation() != presented_generation_)) {
    return 0;
  }
  return host_.QuietUntil(machine);
}

}  // namespace pp::host
