#pragma once
// A moment of a machine kept in memory and put back into that same machine later: the clock,
// memory, ports, devices, the console's type-ahead and the adapter's registers and memory. The
// machine's folders are not part of it (its saves stay as they are on disk), and a moment is
// kept only while no file is open. Pointers the machine holds into itself are kept as they are,
// so a moment belongs to the machine it was kept from, in this process, and to no other.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/dos_memory.h"
#include "platform/game_port.h"
#include "platform/pit.h"
#include "platform/pointing_device.h"

namespace pp::platform {

class Machine;

class MachineMoment {
 public:
  // False when `machine` cannot be kept now (a file is open): nothing is kept then.
  static bool CanKeep(const Machine& machine);
  // Requires CanKeep.
  explicit MachineMoment(const Machine& machine);
  // Keeps the machine's moment now in place of the one held, in the same buffers.
  void Keep(const Machine& machine);

  // Puts the moment back into the machine it was kept from; files open since are dropped
  // unwritten, as a program's end drops them. False, with nothing done, for another machine.
  bool PutBack(Machine& machine) const;

 private:
  // Hands `tape` every plain value kept, in one order for keeping and putting back.
  template <class Tape, class M>
  static void AllValues(Tape& tape, M& machine);

  const Machine* machine_;
  Clock clock_;
  DosMemory dos_memory_;
  GamePort game_port_;
  PointingDevice pointing_;
  // Every value without a pointer to the heap, in the order PutBack reads them.
  std::vector<std::uint8_t> values_;
  std::vector<std::uint8_t> near_heap_;
  std::deque<std::uint8_t> console_buffer_;
  std::string console_captured_;
  std::string last_write_fault_;
  std::vector<SpeakerEvent> speaker_events_;
  std::vector<Bios::SystemServicesCall> bios_calls_;
};

}  // namespace pp::platform
