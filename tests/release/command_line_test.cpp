// The command-line conventions both programs keep: --version names the project's version and
// the git revision of a git checkout; --help succeeds; a usage error is one line pointing at
// --help and status 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/panelplay_run.h"

namespace pp {
namespace {

testing::PanelplayResult RunProgram(const std::string& program, const std::string& arguments) {
  return testing::RunCommand("'" + std::string(PP_BINARY_DIR) + "/" + program + "' " + arguments +
                             " </dev/null");
}

// The revision the source tree is at, or nothing when it is not a git checkout.
std::string SourceRevision() {
  if (!std::filesystem::exists(std::filesystem::path(PP_SOURCE_DIR) / ".git")) return {};
  const testing::PanelplayResult git =
      testing::RunCommand("git -C '" PP_SOURCE_DIR "' rev-parse --short=12 HEAD");
  if (git.status != 0) return {};
  return git.output.substr(0, git.output.find('\n'));
}

TEST(CommandLineTest, BothProgramsNameTheProjectVersionAndTheRevision) {
  const std::string revision = SourceRevision();
  for (const char* program : {"panelplay", "panelplay-kit"}) {
    SCOPED_TRACE(program);
    const testing::PanelplayResult run = RunProgram(program, "--version");
    EXPECT_EQ(run.status, 0);
    const std::string expected = std::string(program) + " " + PP_PROJECT_VERSION;
    EXPECT_EQ(run.output.substr(0, expected.size() + 1), expected + (revision.empty() ? "\n" : " "))
        << run.output;
    if (!revision.empty()) {
      // (After a commit, the programs say the new revision once they are built again.)
      EXPECT_NE(run.output.find("(git " + revision), std::string::npos)
          << run.output << "the source tree is at " << revision;
    }
    EXPECT_EQ(RunProgram(program, "--help").status, 0);
  }
}

TEST(CommandLineTest, AUsageErrorIsOneLinePointingAtHelpAndStatusTwo) {
  struct Case {
    const char* program;
    const char* arguments;
    const char* names;  // what the line must mention
  };
  for (const Case& c :
       {Case{"panelplay", "--no-such-option", "--no-such-option"},
        Case{"panelplay", "--headless --input", "--input"},
        Case{"panelplay", "--adapter X", "--adapter"}, Case{"panelplay-kit", "", "subcommand"},
        Case{"panelplay-kit", "check", "DIR"}, Case{"panelplay-kit", "graph --svg", "--svg"},
        Case{"panelplay-kit", "biuld demo out", "unknown command 'biuld'"}}) {
    SCOPED_TRACE(std::string(c.program) + " " + c.arguments);
    const testing::PanelplayResult run = RunProgram(c.program, c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_EQ(run.output.rfind(std::string(c.program) + ": ", 0), 0u) << run.output;
    EXPECT_NE(run.output.find(c.names), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--help"), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace pp
