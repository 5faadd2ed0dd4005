#pragma once
// The program's entry: runs the program on the machine with the words of its command line. It
// ends only through DOS terminate; host::RunToExit runs it and returns the exit status.
#include <array>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace pp {

// The two bytes the launcher puts at the start of the second argument. The engine only starts
// when they match, so a stray start without the launcher does nothing.
inline constexpr std::array<char, 2> kDefaultLauncherMarker = {'P', 'P'};

struct ProgramSettings {
  std::array<char, 2> launcher_marker = kDefaultLauncherMarker;
};

struct Program;

// On a program state the caller made, so a test can look at it afterwards, or on a fresh one.
[[noreturn]] void RunProgram(Program& program, const std::vector<std::string>& args,
                             const ProgramSettings& settings = {});
[[noreturn]] void RunProgram(platform::Machine& machine, const std::vector<std::string>& args,
                             const ProgramSettings& settings = {});

}  // namespace pp
