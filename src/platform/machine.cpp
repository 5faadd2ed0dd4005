#include "platform/machine.h"

#include "platform/memory_folder.h"
#include "platform/real_folder.h"

namespace pp::platform {

// The timing of a 4.77 MHz XT-class PC, in timer cycles of 0.838 us. The program paces two things
// by counting, not by the clock: a held stick moves the pointer once per 26 empty polls, and a
// replay blink waits ReplayDelayCount (2000 at first) polls per phase. Every empty poll also
// probes the stick, one write and 71 reads when it is centred.
//
// A port access is an IN or OUT with the counting loop around it, about 8.4 us; that is also
// what makes a centred stick's 0.6 ms timer read as 70.
inline constexpr Cycles kPortAccessCycles = 10;
// A console poll is the DOS dispatch, the console driver's status request and the program's
// loop around it, about 335 us. With these figures:
//   blink phase (2000 polls): 0.67 s with no game port, 0.70 s with no stick answering,
//     2.0 s with a centred stick (its reading every 26th poll included); a replayed choice
//     takes six phases.
//   held stick: about 70 cells/s left, 39 up or down, 25 right (the probe times the x axis,
//     which runs shorter to the left), as on the period machine.
inline constexpr Cycles kPollCycles = 400;

MachineConfig DefaultMachineConfig() {
  MachineConfig config;
  config.poll_cost = kPollCycles;
  config.port_access_cost = kPortAccessCycles;
  return config;
}

namespace {

std::unique_ptr<Folder> DataFolder(const MachineConfig& config) {
  if (config.data_folder) return config.data_folder();
  if (config.data_files) return std::make_unique<MemoryFolder>(config.data_files);
  if (config.data_dir.empty()) return nullptr;
  return std::make_unique<RealFolder>(config.data_dir);
}

std::unique_ptr<Folder> SaveFolder(const MachineConfig& config) {
  if (config.save_dir.empty()) return nullptr;
  return std::make_unique<RealFolder>(config.save_dir, config.unflushed_saves);
}

}  // namespace

Machine::Machine(const MachineConfig& config)
    : config_(config),
      ports(clock, config_.port_access_cost),
      dos_memory(config_.dos_pool_first_segment, config_.dos_pool_paragraphs),
      near_heap(config_.near_heap_bytes),
      console(*this, config_.poll_cost),
      files(clock, DataFolder(config_), SaveFolder(config_)),
      pit(clock, ports),
      game_port(ports),
      video(MakeVideoAdapter(config_.adapter, memory, ports)),
      bios(*this) {}

}  // namespace pp::platform
