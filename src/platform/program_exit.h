#pragma once
// DOS terminate: the one way the program ends. It unwinds to the entry with the exit status.
namespace pp::platform {

struct ProgramExit {
  int status;
};

[[noreturn]] inline void Terminate(int status) { throw ProgramExit{status}; }

}  // namespace pp::platform
