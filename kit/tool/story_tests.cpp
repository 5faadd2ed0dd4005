#include "kit/tool/story_tests.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "command_line/printable.h"
#include "kit/tool/preview.h"

namespace pp::kit::tool {
namespace {

namespace fs = std::filesystem;

// panelplay's statuses: the story ended, or the script ran out while it waited for a key.
constexpr int kStoryEnded = 0;
constexpr int kScriptUsedUp = 3;

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct Played {
  int status = -1;
  std::string output;
};

Played Play(const fs::path& source, const fs::path& script, const fs::path& work) {
  const std::string command = Quote(PlayerProgram()) + " --headless --data " +
                              Quote(fs::absolute(source).string()) + " --input " +
                              Quote(fs::absolute(script).string()) + " --save-dir " +
                              Quote((work / "save").string()) + " --snapshots " +
                              Quote((work / "snaps").string()) + " 2>&1";
  Played played;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return played;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) played.output.append(buffer, n);
  const int raw = pclose(pipe);
  played.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return played;
}

// The run's lines but the sources' warnings, which the build prints before every run.
std::string Messages(const std::string& output) {
  std::string out;
  std::size_t begin = 0;
  while (begin < output.size()) {
    const std::size_t end = std::min(output.find('\n', begin), output.size());
    const std::string line = output.substr(begin, end - begin);
    if (line.find(": warning: ") == std::string::npos && !line.empty()) {
      out += "  " + Printable(line) + "\n";
    }
    begin = end + 1;
  }
  return out;
}

}  // namespace

int RunStoryTests(const fs::path& source, std::ostream& out) {
  std::vector<fs::path> scripts;
  std::error_code ec;
  for (fs::directory_iterator it(source / "tests", ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".txt" && it->is_regular_file(ec)) scripts.push_back(it->path());
  }
  std::sort(scripts.begin(), scripts.end());
  if (scripts.empty()) {
    out << "panelplay-kit: " << Printable((source / "tests").string())
        << " holds no test (an input script NAME.txt)\n";
    return 1;
  }
  std::string pattern = (fs::temp_directory_path() / "panelplay-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    out << "panelplay-kit: cannot make a folder in " << fs::temp_directory_path().string() << "\n";
    return 1;
  }
  const fs::path work = pattern;
  int failed = 0;
  for (const fs::path& script : scripts) {
    // Each test starts with no saved game of another.
    fs::remove_all(work / "save", ec);
    const Played played = Play(source, script, work);
    const std::string name = Printable(fs::relative(script, source, ec).string());
    if (played.status == kStoryEnded || played.status == kScriptUsedUp) {
      out << name << ": passed\n";
      continue;
    }
    ++failed;
    // The script named as the story's authors know it.
    std::string output = played.output;
    const std::string absolute = fs::absolute(script).string() + ":";
    for (std::size_t at; (at = output.find(absolute)) != std::string::npos;) {
      output.replace(at, absolute.size(), name + ":");
    }
    out << name << ": failed (status " << played.status << ")\n" << Messages(output);
  }
  fs::remove_all(work, ec);
  out << scripts.size() - static_cast<std::size_t>(failed) << " of " << scripts.size()
      << " tests passed\n";
  return failed > 0 ? 1 : 0;
}

}  // namespace pp::kit::tool
