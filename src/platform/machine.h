#pragma once
// The emulated PC the engine runs on. One object, so a test, a fuzzer or a second game can make a
// fresh one; nothing here is global.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/address_space.h"
#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/dos_memory.h"
#include "platform/game_port.h"
#include "platform/host_hooks.h"
#include "platform/near_heap.h"
#include "platform/pit.h"
#include "platform/pointing_device.h"
#include "platform/ports.h"
#include "platform/video_adapter.h"

namespace pp::platform {

struct MachineConfig {
  AdapterKind adapter = AdapterKind::kEga;
  // Where the program's free memory starts and how much DOS can give it: a 640 KB PC with DOS
  // and the program's own image loaded leaves about 540 KB.
  std::uint16_t dos_pool_first_segment = 0x1800;
  std::uint32_t dos_pool_paragraphs = 0xA000 - 0x1800;
  // The 64 KB data segment less static data and stack.
  std::uint32_t near_heap_bytes = 56 * 1024;
  Cycles poll_cost = 0;         // set by the platform's defaults (see machine.cpp)
  Cycles port_access_cost = 0;  // likewise
  bool game_port_installed = true;
  std::filesystem::path data_dir;
  // When set, the story's data files come from memory instead of data_dir.
  std::shared_ptr<const MemoryFiles> data_files;
  // When set, makes the story's data folder (a folder of a floppy image, say), in place of
  // data_files and data_dir.
  std::function<std::unique_ptr<Folder>()> data_folder;
  std::filesystem::path save_dir;
  // Files of the save folder written whole but never flushed to the disk, as DOS names them:
  // those whose loss in a power cut costs nothing (the checkpoint, made again at each start).
  std::vector<std::string> unflushed_saves;
};

// The defaults the front ends start from, with the timing figures filled in.
MachineConfig DefaultMachineConfig();

class Machine {
 public:
  explicit Machine(const MachineConfig& config);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const MachineConfig& config() const { return config_; }
  void SetHost(HostHooks* host) { host_ = host; }
  HostHooks* host() const { return host_; }

 private:
  MachineConfig config_;
  HostHooks* host_ = nullptr;

 public:
  Clock clock;
  AddressSpace memory;
  PortBus ports;
  DosMemory dos_memory;
  NearHeap near_heap;
  Console console;
  DosFiles files;
  Pit pit;
  GamePort game_port;
  PointingDevice pointing;
  std::unique_ptr<VideoAdapter> video;
  Bios bios;
};

}  // namespace pp::platform
