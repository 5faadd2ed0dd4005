#pragma once
// Running another program (panelplay, for preview) with no shell between: its arguments as they
// are, its output and errors into a file the caller opened.
#include <string>
#include <vector>

namespace pp::kit::tool {

struct ChildRun {
  int status = -1;     // the exit status; -1 when it could not start or a signal ended it
  std::string output;  // what it wrote (the first megabyte), or why it could not start
};

// Runs argv[0] (looked up on PATH when it holds no slash) with standard output and standard
// error going to `log`, a descriptor open for reading and writing, then reads back what it wrote.
ChildRun RunLogged(const std::vector<std::string>& argv, int log);

}  // namespace pp::kit::tool
