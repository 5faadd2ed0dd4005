#include "frame/entry.h"

#include "frame/program.h"

namespace pp {

// Start-up and the main loop are being built; until then the program ends at once.
int RunProgram(platform::Machine& machine, const std::vector<std::string>& args,
               const ProgramSettings& settings) {
  (void)args;
  (void)settings;
  Program program(machine);
  return 0;
}

}  // namespace pp
