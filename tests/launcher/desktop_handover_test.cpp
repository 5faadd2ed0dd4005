/*
 * Tries FindDesktopProgram on a scratch tree, adding one candidate file or changing its
 * permissions between expectations, so that a failure points at a single step. The fixture makes
 * the tree and removes it again. Without PP_DESKTOP_PROGRAM the test is skipped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "launcher/desktop_handover.h"

namespace pp::launcher {
namespace {

namespace fs = std::filesystem;

class DesktopHandoverTest : public ::testing::Test {
 protected:
  DesktopHandoverTest()
      : root_(fs::temp_directory_path() / ("pp-handover-" + std::to_string(::getpid()))) {
    // The process id keeps parallel test processes apart; this clears a tree left by a killed run
    // with the same id.
    fs::remove_all(root_);
    fs::create_directories(root_ / "bin");
  }
  ~DesktopHandoverTest() override { fs::remove_all(root_); }

  void Program(const fs::path& path, bool executable) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n";
    // This replaces the whole mode, 0400 or 0700, so a second call on one path can make it
    // executable.
    fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read);
  }

  fs::path root_;
};

TEST_F(DesktopHandoverTest, TheDesktopProgramIsFoundBesideOrWhereAnInstallationPutsIt) {
#ifdef PP_DESKTOP_PROGRAM
  // panelplay itself is never created here; the lookup gets only its path.
  const fs::path self = root_ / "bin" / "panelplay";
  EXPECT_FALSE(FindDesktopProgram(self).has_value());

  // An installation: bin/panelplay and libexec/panelplay/panelplay-desktop.
  const fs::path installed = root_ / "libexec" / "panelplay" / "panelplay-desktop";
  Program(installed, false);
  EXPECT_FALSE(FindDesktopProgram(self).has_value()) << "a file that cannot run is no program";
  Program(installed, true);
  EXPECT_EQ(FindDesktopProgram(self), installed);

  // A build tree has it beside panelplay, which comes first.
  Program(root_ / "bin" / "panelplay-desktop", true);
  EXPECT_EQ(FindDesktopProgram(self), root_ / "bin" / "panelplay-desktop");
#else
  GTEST_SKIP() << "a build without the desktop front end has no desktop program";
#endif
}

}  // namespace
}  // namespace pp::launcher
