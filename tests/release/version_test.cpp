// --version of both programs: the project's version, and the git revision of a git checkout.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/panelplay_run.h"

namespace pp {
namespace {

// The revision the source tree is at, or nothing when it is not a git checkout.
std::string SourceRevision() {
  if (!std::filesystem::exists(std::filesystem::path(PP_SOURCE_DIR) / ".git")) return {};
  const testing::PanelplayResult git =
      testing::RunCommand("git -C '" PP_SOURCE_DIR "' rev-parse --short=12 HEAD");
  if (git.status != 0) return {};
  return git.output.substr(0, git.output.find('\n'));
}

TEST(VersionTest, BothProgramsNameTheProjectVersionAndTheRevision) {
  const std::string revision = SourceRevision();
  for (const char* program : {"panelplay", "panelplay-kit"}) {
    SCOPED_TRACE(program);
    const testing::PanelplayResult run =
        testing::RunCommand("'" + std::string(PP_BINARY_DIR) + "/" + program + "' --version");
    EXPECT_EQ(run.status, 0);
    const std::string expected = std::string(program) + " " + PP_PROJECT_VERSION;
    EXPECT_EQ(run.output.substr(0, expected.size() + 1), expected + (revision.empty() ? "\n" : " "))
        << run.output;
    if (!revision.empty()) {
      EXPECT_NE(run.output.find("(git " + revision), std::string::npos) << run.output;
    }
  }
}

}  // namespace
}  // namespace pp
