#pragma once
// The waits a program can be resumed from (platform::HostHooks::AtResumePoint): the main
// loop's wait for a command and a choice dialogue's. There everything but a few locals is in
// the program's state and its machine's; the locals travel in the word the host is handed.
#include <cstdint>

namespace pp {

struct ResumePoint {
  enum class Wait : std::uint8_t { kCommand, kChoice };
  Wait wait = Wait::kCommand;
  // KeyCommands': whether a load changed the episode.
  std::uint8_t episode_changed = 0;
  // PlayState's: the dialogue's choice count and the choice shown.
  std::uint8_t choices = 0;
  std::uint8_t choice = 0;

  std::uint32_t Pack() const {
    return static_cast<std::uint32_t>(wait) | std::uint32_t{episode_changed} << 8 |
           std::uint32_t{choices} << 16 | std::uint32_t{choice} << 24;
  }
  static ResumePoint Unpack(std::uint32_t word) {
    return {static_cast<Wait>(word & 0xFF), static_cast<std::uint8_t>(word >> 8),
            static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
  }
};

}  // namespace pp
