#pragma once
// The program's entry: runs the program on the machine with the words of its command line and
// returns its exit status (the status DOS terminate was given).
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

// The same on a program state the caller made, so a test can look at it afterwards.
int RunProgram(Program& program, const std::vector<std::string>& args,
               const ProgramSettings& settings = {});
int RunProgram(platform::Machine& machine, const std::vector<std::string>& args,
               const ProgramSettings& settings = {});

}  // namespace pp
