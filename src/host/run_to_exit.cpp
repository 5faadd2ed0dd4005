/*
 * Turns a ProgramExit thrown anywhere inside the program into a returned status; other exceptions
 * pass through.
 */
#include "host/run_to_exit.h"

#include "platform/program_exit.h"

namespace pp::host {

int RunToExit(const std::function<int()>& program) {
  try {
    return program();
  } catch (const platform::ProgramExit& exit) {
    return exit.status;
  }
}

}  // namespace pp::host
