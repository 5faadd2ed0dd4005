#include "frame/entry.h"

#include "frame/program.h"
#include "platform/program_exit.h"

namespace pp {

// Start-up and the main loop are being built; until then the program ends at once.
int RunProgram(platform::Machine& machine, const std::vector<std::string>& args) {
  (void)args;
  Program program(machine);
  return 0;
}

}  // namespace pp
