/*
 * Gathers the input scripts of a story's tests folder, plays each in a child process and judges it
 * by the exit status alone. RunStoryTests makes one temporary folder for all the runs and hands it
 * to Play, which keeps the log, the saved game and the snapshots there. The output of a failed run
 * passes through Messages before it joins the report.
 */
#include "kit/tool/story_tests.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "command_line/printable.h"
#include "kit/temp_folder.h"
#include "kit/tool/child_process.h"
#include "kit/tool/preview.h"

namespace pp::kit::tool {
namespace {

namespace fs = std::filesystem;

// panelplay's statuses: the story ended, or the script ran out while it waited for a key.
constexpr int kStoryEnded = 0;
constexpr int kScriptUsedUp = 3;

// When the log cannot be created, status stays -1 and output holds the reason. As -1 is neither
// passing status, the script is then reported as failed with that reason.
struct Played {
  int status = -1;
  std::string output;
};

Played Play(const fs::path& source, const fs::path& script, const TempFolder& work) {
  Played played;
  const int log = work.Create("log-" + script.stem().string() + ".txt", &played.output);
  if (log < 0) return played;
  const ChildRun run =
      RunLogged({PlayerProgram(), "--headless", "--data", fs::absolute(source).string(), "--input",
                 fs::absolute(script).string(), "--save-dir", (work.path() / "save").string(),
                 "--snapshots", (work.path() / "snaps").string()},
                log);
  ::close(log);
  played.status = run.status;
  played.output = run.output;
  return played;
}

// The run's lines but the sources' warnings, which the build prints before every run.
std::string Messages(const std::string& output) {
  std::string out;
  std::size_t begin = 0;
  while (begin < output.size()) {
    // After a last line without a newline, find gives npos, which min turns into the text's size;
    // begin then passes the size and the loop ends.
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
  // A missing tests folder sets ec and leaves the list empty, so it ends in the same message as an
  // empty folder. Subfolders are not entered.
  for (fs::directory_iterator it(source / "tests", ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".txt" && it->is_regular_file(ec)) scripts.push_back(it->path());
  }
  // Directory order is unspecified; sorting keeps the runs and the report in a stable order.
  std::sort(scripts.begin(), scripts.end());
  if (scripts.empty()) {
    out << "panelplay-kit: " << Printable((source / "tests").string())
        << " holds no test (an input script NAME.txt)\n";
    return 1;
  }
  // A private folder for the runs, removed when done.
  auto made = TempFolder::Make("panelplay-test");
  if (!made) {
    out << "panelplay-kit: " << made.error() << "\n";
    return 1;
  }
  const TempFolder& work = **made;
  int failed = 0;
  for (const fs::path& script : scripts) {
    // Each test starts with no saved game of another.
    fs::remove_all(work.path() / "save", ec);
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
    // With the script /s/tests/a.txt, a message starting "/s/tests/a.txt:3:" becomes
    // "tests/a.txt:3:".
    for (std::size_t at; (at = output.find(absolute)) != std::string::npos;) {
      output.replace(at, absolute.size(), name + ":");
    }
    out << name << ": failed (status " << played.status << ")\n" << Messages(output);
  }
  out << scripts.size() - static_cast<std::size_t>(failed) << " of " << scripts.size()
      << " tests passed\n";
  return failed > 0 ? 1 : 0;
}

}  // namespace pp::kit::tool
