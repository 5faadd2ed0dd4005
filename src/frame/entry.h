#pragma once
// The program's entry: runs the program on the machine with the words of its command line. It
// ends only through DOS terminate; host::RunToExit runs it and returns the exit status.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace pp {

// The two bytes the launcher puts at the start of the second argument. The engine only starts
// when they match, so a stray start without the launcher does nothing.
inline constexpr std::array<char, 2> kDefaultLauncherMarker = {'P', 'P'};

// Where an author starts play to try a part of the story: the episode's presentation instead
// of the title page, flags set as the episodes before would have set them, and perhaps a state,
// its person met and current so that the next talk plays it.
struct StartPoint {
  std::uint16_t episode = 0;
  std::vector<std::uint8_t> flags;
  std::optional<std::uint16_t> state;
};

struct ProgramSettings {
  std::array<char, 2> launcher_marker = kDefaultLauncherMarker;
  // None: the title page, then episode 0, as for a player.
  std::optional<StartPoint> start;
};

struct Program;

// On a program state the caller made, so a test can look at it afterwards, or on a fresh one.
[[noreturn]] void RunProgram(Program& program, const std::vector<std::string>& args,
                             const ProgramSettings& settings = {});
[[noreturn]] void RunProgram(platform::Machine& machine, const std::vector<std::string>& args,
                             const ProgramSettings& settings = {});
// Goes on with a program whose state (its parts and its machine) was put back as it stood at
// the resume point `point` (platform::HostHooks::AtResumePoint), after the run that was there
// has been unwound.
[[noreturn]] void ResumeProgram(Program& program, std::uint32_t point);

}  // namespace pp
