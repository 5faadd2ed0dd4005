/*
 * Looks for the desktop program relative to the running executable and replaces this process with
 * it. A successful execv does not return, so the message after it is reached only on failure, and
 * the caller then carries on in this process.
 */
#include "launcher/desktop_handover.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <system_error>

namespace pp::launcher {

std::optional<std::filesystem::path> FindDesktopProgram(const std::filesystem::path& self) {
#if defined(PP_DESKTOP_PROGRAM) && defined(PP_DESKTOP_INSTALLED)
  const std::filesystem::path folder = self.parent_path();
  for (const std::filesystem::path& candidate :
       {folder / PP_DESKTOP_PROGRAM, folder / PP_DESKTOP_INSTALLED}) {
    // The first candidate that may be executed wins.
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.lexically_normal();
  }
#else
  (void)self;
#endif
  return std::nullopt;
}

void HandOverToDesktop(char** argv) {
  std::error_code ec;
  // Gives the real executable, whatever argv[0] says.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return;
  const std::optional<std::filesystem::path> desktop = FindDesktopProgram(self);
  if (!desktop) return;
  ::execv(desktop->c_str(), argv);
  std::cerr << "panelplay: " << desktop->string() << " cannot be started: " << std::strerror(errno)
            << "\n";
}

}  // namespace pp::launcher
