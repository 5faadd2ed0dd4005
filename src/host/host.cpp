#include "host/host.h"

#include <vector>

namespace pp::host {

void HostDriver::OnConsolePoll(platform::Machine& machine) {
  host_.PumpInput(machine);
  const std::vector<platform::SpeakerEvent> events = machine.pit.TakeSpeakerEvents();
  host_.QueueSound(events, machine.clock.Now());
  if (machine.video != nullptr) {
    const std::uint64_t generation = machine.video->generation();
    if (!presented_ || generation != presented_generation_) {
      host_.PresentFrame(*machine.video);
      presented_ = true;
      presented_generation_ = generation;
    }
  }
  host_.KeepTime(machine.clock.Now());
}

}  // namespace pp::host
