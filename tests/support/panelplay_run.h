#pragma once
// Runs the built panelplay binary as a player's shell would, for tests of the whole program.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace pp::testing {

inline std::string PanelplayPath() {
  const char* path = std::getenv("PP_PANELPLAY");
  return path != nullptr ? path : std::string(PP_BINARY_DIR) + "/panelplay";
}

struct PanelplayResult {
  int status;
  std::string output;  // standard output and standard error together
};

// Runs a shell command; its standard output and standard error together, and its status.
inline PanelplayResult RunCommand(const std::string& command) {
  PanelplayResult result{-1, {}};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
    result.output.append(buffer.data(), n);
  }
  const int raw = pclose(pipe);
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return result;
}

inline PanelplayResult RunPanelplay(const std::string& arguments) {
  return RunCommand("'" + PanelplayPath() + "' " + arguments);
}

}  // namespace pp::testing
