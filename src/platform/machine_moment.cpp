/*
 * Copies a machine's state into the moment's own members and writes it back later. Some devices,
 * strings and containers are copied as objects; other values travel as raw bytes through
 * AllValues, one list of members that serves both directions. Keep gives that list a tape that
 * appends to values_, PutBack one that reads from its front. The bytes carry no tags or lengths,
 * so both passes must visit the same members in the same order.
 */
#include "platform/machine_moment.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <type_traits>

#include "platform/cga.h"
#include "platform/ega.h"
#include "platform/hercules.h"
#include "platform/machine.h"
#include "platform/pc1512.h"
#include "platform/tandy.h"

namespace pp::platform {
namespace {

// Plain values as bytes, and back in the same order.
class ValuesOut {
 public:
  explicit ValuesOut(std::vector<std::uint8_t>* bytes) : bytes_(bytes) {}
  // The comma fold runs left to right, so the bytes land in argument order.
  template <class... T>
  void Keep(const T&... values) {
    (KeepOne(values), ...);
  }

 private:
  template <class T>
  void KeepOne(const T& value) {
    // Turns away strings and vectors at compile time, since their bytes would hold only pointers
    // to storage. Raw pointers do pass, and hold good only within this process.
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    bytes_->insert(bytes_->end(), p, p + sizeof(T));
  }
  std::vector<std::uint8_t>* bytes_;
};

class ValuesIn {
 public:
  explicit ValuesIn(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  template <class... T>
  void Back(T&... values) {
    (BackOne(values), ...);
  }

 private:
  template <class T>
  void BackOne(T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    // Nothing checks the length here: the bytes must come from a ValuesOut given the same types in
    // the same order.
    std::memcpy(&value, bytes_.data() + at_, sizeof(T));
    // After the Hercules card's 18-byte crtc_, for instance, at_ has moved on 18 and stands at the
    // first byte of memory_.
    at_ += sizeof(T);
  }
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

}  // namespace

bool MachineMoment::CanKeep(const Machine& machine) {
  return std::all_of(machine.files.open_.begin(), machine.files.open_.end(),
                     [](const auto& open) { return open.file == nullptr; });
}

// The members of the machine a moment keeps as plain values, in one order for both ways.
template <class Tape, class Machine>
void MachineMoment::AllValues(Tape& tape, Machine& m) {
  auto& memory = m.memory;
  // ram_ is dereferenced so that the memory's contents are kept, not its address.
  tape(*memory.ram_, memory.pages_, memory.planar_);
  tape(m.ports.access_cost_, m.ports.handlers_);
  tape(m.near_heap.used_);
  tape(m.console.poll_cost_, m.console.capture_, m.console.polls_, m.console.flushes_,
       m.console.in_host_);
  tape(m.files.calls_, m.files.write_faults_);
  auto& pit = m.pit;
  tape(pit.port61_, pit.mode_, pit.divisor_, pit.access_, pit.loaded_, pit.low_byte_next_,
       pit.pending_low_, pit.current_hz_, pit.last_event_time_);
  if (m.video == nullptr) return;
  auto& video = *m.video;
  tape(video.text_cursor_, video.cursor_shape_);
  // values_ does not record the kind, so the adapter must be the same in both passes.
  switch (video.kind()) {
    case AdapterKind::kEga: {
      // Keep passes a const machine and PutBack a mutable one; the cast follows whichever it is.
      auto& a = static_cast<std::conditional_t<std::is_const_v<Machine>, const Ega&, Ega&>>(video);
      tape(a.bios_mode_, a.sequencer_, a.graphics_controller_, a.planes_, a.text_);
      break;
    }
    case AdapterKind::kCga: {
      auto& a = static_cast<std::conditional_t<std::is_const_v<Machine>, const Cga&, Cga&>>(video);
      tape(a.bios_mode_, a.cga_registers_, a.memory_);
      break;
    }
    case AdapterKind::kTandy: {
      auto& a =
          static_cast<std::conditional_t<std::is_const_v<Machine>, const Tandy&, Tandy&>>(video);
      tape(a.bios_mode_, a.memory_);
      break;
    }
    case AdapterKind::kHercules: {
      auto& a =
          static_cast<std::conditional_t<std::is_const_v<Machine>, const Hercules&, Hercules&>>(
              video);
      tape(a.mode_control_, a.configuration_, a.crtc_index_, a.crtc_, a.memory_);
      break;
    }
    case AdapterKind::kPc1512: {
      auto& a =
          static_cast<std::conditional_t<std::is_const_v<Machine>, const Pc1512&, Pc1512&>>(video);
      tape(a.bios_mode_, a.cga_registers_, a.plane_registers_, a.planes_);
      break;
    }
  }
}

// GamePort has no default constructor, so the devices are copied here before Keep assigns them
// again.
MachineMoment::MachineMoment(const Machine& machine)
    : machine_(&machine),
      clock_(machine.clock),
      dos_memory_(machine.dos_memory),
      game_port_(machine.game_port),
      pointing_(machine.pointing) {
  Keep(machine);
}

void MachineMoment::Keep(const Machine& machine) {
  machine_ = &machine;
  clock_ = machine.clock;
  dos_memory_ = machine.dos_memory;
  game_port_ = machine.game_port;
  pointing_ = machine.pointing;
  // Assigned, so that a moment kept again reuses its buffers.
  near_heap_ = machine.near_heap.storage_;
  console_buffer_ = machine.console.buffer_;
  console_captured_ = machine.console.captured_;
  last_write_fault_ = machine.files.last_write_fault_;
  speaker_events_ = machine.pit.events_;
  bios_calls_ = machine.bios.calls_;
  // Without this, new bytes would follow the old ones and PutBack, reading from the front, would
  // restore the earlier moment.
  values_.clear();
  ValuesOut out(&values_);
  auto keep = [&out](const auto&... values) { out.Keep(values...); };
  AllValues(keep, machine);
}

bool MachineMoment::PutBack(Machine& machine) const {
  if (&machine != machine_) return false;
  for (auto& open : machine.files.open_) open = {};
  machine.clock = clock_;
  machine.dos_memory = dos_memory_;
  machine.game_port = game_port_;
  machine.pointing = pointing_;
  // In place: the program's views of the heap stay where they point.
  std::copy(near_heap_.begin(), near_heap_.end(), machine.near_heap.storage_.begin());
  machine.console.buffer_ = console_buffer_;
  machine.console.captured_ = console_captured_;
  machine.files.last_write_fault_ = last_write_fault_;
  machine.pit.events_ = speaker_events_;
  machine.bios.calls_ = bios_calls_;
  // The counter must go on rising, not return to its value at the keeping: if it stands at 9 now,
  // it leaves as 10.
  const std::uint64_t generation = machine.video != nullptr ? machine.video->generation_ : 0;
  ValuesIn in(values_);
  auto back = [&in](auto&... values) { in.Back(values...); };
  AllValues(back, machine);
  // The picture has changed under whoever showed the last one.
  if (machine.video != nullptr) machine.video->generation_ = generation + 1;
  return true;
}

}  // namespace pp::platform
