#pragma once
// What the machine asks of the front end that runs it.
#include <cstdint>

#include "platform/clock.h"
#include "platform/narration.h"

namespace pp::platform {

class Machine;

class HostHooks {
 public:
  virtual ~HostHooks() = default;
  // At every console poll, before the type-ahead buffer is read: the host may put keys into the
  // buffer, move the stick, take a snapshot, present a frame, or block until the wall clock
  // catches up with machine time.
  virtual void OnConsolePoll(Machine& machine) = 0;
  // Asked after a poll that found nothing: the machine time before which the host has nothing
  // to hand the machine and nothing to do at a poll. The polls before it that can find nothing
  // may then be made in one step, without OnConsolePoll. 0 (the default): every poll calls it.
  virtual Cycles QuietUntil(Machine&) { return 0; }
  // The program's words, beside the screen (platform/narration.h); a host may ignore them.
  // The program gathers only the kinds a host takes: working out the live zones after every key
  // costs more than drawing the pointer.
  virtual bool TakesTexts() const { return true; }    // OnTextShown, OnDialogue
  virtual bool TakesPointer() const { return true; }  // OnPointerPlace, OnLiveZones
  virtual void OnTextShown(const ShownText&) {}
  virtual void OnDialogue(const Dialogue&) {}
  virtual void OnPointerPlace(const PointerPlace&) {}
  // The zones a confirm would act on while the program waits for one, in zone order.
  virtual void OnLiveZones(const std::vector<LiveZone>&) {}
  // Before each poll of the main loop's wait for a command: the program's state is then all in
  // the Program and the machine, so a host may keep them and later go on from here with
  // ResumeProgram (frame/entry.h), handing it `point`.
  virtual void AtResumePoint(std::uint32_t /*point*/) {}
};

}  // namespace pp::platform
