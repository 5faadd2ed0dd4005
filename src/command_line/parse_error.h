// How both programs end a command line that CLI11 did not accept.
#pragma once

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "command_line/printable.h"

namespace pp {

// --help and --version print what was asked for and succeed. A usage error (an unknown option,
// a missing value) is one line on standard error that points at --help, and status 2, as a
// shell user expects of any command.
inline int EndParse(const CLI::App& app, const CLI::ParseError& error) {
  if (error.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(error);
  std::cerr << app.get_name() << ": " << Printable(error.what()) << " (see " << app.get_name()
            << " --help)\n";
  return 2;
}

}  // namespace pp
