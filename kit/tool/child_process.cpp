/*
 * Starts a program with posix_spawnp, waits for it to end, and returns its exit status with the
 * start of what the log file then holds.
 */
#include "kit/tool/child_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace pp::kit::tool {

ChildRun RunLogged(const std::vector<std::string>& argv, int log) {
  ChildRun run;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, log, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, log, STDERR_FILENO);
  pid_t pid = -1;
  // posix_spawnp returns the error number itself, so strerror below takes `started`, not errno.
  const int started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) {
    run.output = "cannot run " + argv[0] + ": " + std::strerror(started);
    return run;
  }
  int raw = 0;
  while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
  }
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  constexpr std::size_t kMaxLog = std::size_t{1} << 20;
  std::string& out = run.output;
  out.resize(kMaxLog);
  std::size_t got = 0;
  while (got < kMaxLog) {
    // The child's writes moved the file position that `log` shares with it; pread ignores that
    // position and reads from offset 0. This needs a seekable file, not a pipe.
    const ssize_t n = ::pread(log, out.data() + got, kMaxLog - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  out.resize(got);
  return run;
}

}  // namespace pp::kit::tool
