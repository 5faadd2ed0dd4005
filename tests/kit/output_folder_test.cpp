// The folders build and unpack write: only a new or empty folder or the kit's own earlier
// output, which a rebuild replaces whole; everything else refused with status 1, untouched.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/output_folder.h"
#include "kit_tool_fixture.h"
#include "support/panelplay_run.h"

namespace pp::kit {
namespace {

using testing::ReadText;
using testing::ScratchFolder;
using testing::WriteText;
namespace fs = std::filesystem;

pp::testing::PanelplayResult Kit(const std::string& arguments) {
  return pp::testing::RunCommand("'" PP_BINARY_DIR "/panelplay-kit' " + arguments);
}

std::string Q(const fs::path& p) {
  return "'" + p.string() + "'";
}

// Every entry under root with its kind and, for files, its bytes: what a refused run must leave.
std::string Tree(const fs::path& root) {
  std::vector<std::string> lines;
  std::error_code ec;
  const fs::file_status top = fs::symlink_status(root, ec);
  lines.push_back("top " + std::to_string(static_cast<int>(top.type())));
  if (fs::is_directory(top)) {
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
      const fs::file_status st = it->symlink_status();
      std::string line = it->path().lexically_relative(root).string() + " " +
                         std::to_string(static_cast<int>(st.type()));
      if (fs::is_regular_file(st)) line += " " + ReadText(it->path());
      if (fs::is_symlink(st)) line += " -> " + fs::read_symlink(it->path()).string();
      lines.push_back(line);
    }
  } else if (fs::is_regular_file(top)) {
    lines.push_back(ReadText(root));
  }
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// A process id that is gone: a child that has exited and been waited for.
pid_t DeadPid() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

class OutputFolder : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  const fs::path src = scratch.CopyExample();
  const fs::path out = scratch.root() / "out";
  void SetUp() override {
    const auto built = Kit("build --no-preview " + Q(src) + " " + Q(out));
    ASSERT_EQ(built.status, 0) << built.output;
  }
};

// Each folder that is not the kit's own, for build and unpack alike: refused with what is there
// and what to do, and left exactly as it was.
TEST_F(OutputFolder, WhatTheKitDidNotWriteIsRefusedAndLeftAlone) {
  const fs::path home = scratch.root() / "home";
  fs::create_directories(home / ".config");
  WriteText(home / ".profile", "PATH=/bin\n");
  WriteText(home / "notes.txt", "mine\n");
  const fs::path file = scratch.root() / "file.txt";
  WriteText(file, "a file\n");
  // The kit's output with a file of the user's added, and a link to it.
  const fs::path added = scratch.root() / "added";
  ASSERT_EQ(Kit("build --no-preview " + Q(src) + " " + Q(added)).status, 0);
  WriteText(added / "mine.txt", "kept\n");
  const fs::path link = scratch.root() / "link";
  fs::create_directory_symlink(added, link);
  for (const bool unpack : {false, true}) {
    // The story each reads: build its sources, unpack the data folder.
    const fs::path story = unpack ? out : src;
    const struct {
      const char* what;
      fs::path target;
      std::string message;
    } cases[] = {
        {"a home folder", home, "is a folder of other files ('.config', '.profile', 'notes.txt')"},
        {"the story's folder", story, "is the story's own folder; name a folder outside it"},
        {"a new folder inside it", story / "new", "is inside the story's folder"},
        {"its parent", scratch.root(), "holds the story's folder"},
        {"a plain file", file, "is a file, not a folder"},
        {"a link to an output", link,
         "is a link to " + added.string() + "; name the folder itself"},
        {"a link to an output, named with a slash", link.string() + "/",
         "is a link to " + added.string() + "; name the folder itself"},
        {"an output with a file added", added,
         "holds 'mine.txt', which panelplay-kit did not write"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (unpack ? " (unpack)" : " (build)"));
      const std::string before = Tree(c.target);
      const auto run = Kit((unpack ? "unpack " : "build ") + Q(story) + " " + Q(c.target));
      EXPECT_EQ(run.status, 1) << run.output;
      EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
      EXPECT_EQ(Tree(c.target), before);
      EXPECT_FALSE(fs::exists(story / "new"));
    }
  }
  // A device is refused whoever runs the kit, and stays a device.
  const auto device = Kit("build " + Q(src) + " /dev/null");
  EXPECT_EQ(device.status, 1);
  EXPECT_NE(device.output.find("/dev/null is a character device, not a folder"), std::string::npos)
      << device.output;
  struct stat st {};
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  // Nothing was left beside any of them.
  for (const auto& e : fs::directory_iterator(scratch.root())) {
    EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
  }
}

// The kit's own output is replaced whole: what the new build does not write is gone; an empty
// folder is taken; unpack over its own output the same.
TEST_F(OutputFolder, TheKitsOwnOutputIsReplacedWhole) {
  ASSERT_EQ(Kit("build " + Q(src) + " " + Q(out)).status, 0);
  ASSERT_TRUE(fs::is_directory(out / "preview"));
  const auto again = Kit("build --no-preview " + Q(src) + " " + Q(out));
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_FALSE(fs::exists(out / "preview"));
  const std::string marker = ReadText(out / kOutputMarkerName);
  EXPECT_NE(marker.find("story " + fs::canonical(src).string() + "\n"), std::string::npos)
      << marker;
  EXPECT_NE(marker.find("file str0.dat\n"), std::string::npos) << marker;

  const fs::path empty = scratch.root() / "empty";
  fs::create_directory(empty);
  const fs::path unpacked = scratch.root() / "unpacked";
  for (const fs::path& to : {empty, unpacked, unpacked}) {
    const auto run = Kit("unpack " + Q(out) + " " + Q(to));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::is_regular_file(to / "episode0" / "episode.toml"));
  }
  // The unpacked sources build, their marker notwithstanding.
  EXPECT_EQ(Kit("build " + Q(unpacked) + " " + Q(out)).status, 0);
}

// preview --all writes its pictures one by one: only into a folder of its own, again and again.
TEST_F(OutputFolder, PreviewAllWritesOnlyIntoAFolderOfItsOwn) {
  const fs::path notes = scratch.root() / "notes";
  fs::create_directory(notes);
  WriteText(notes / "index.html", "mine\n");
  const auto refused = Kit("preview " + Q(src) + " --all " + Q(notes));
  EXPECT_EQ(refused.status, 1) << refused.output;
  EXPECT_NE(refused.output.find("is a folder of other files ('index.html')"), std::string::npos)
      << refused.output;
  EXPECT_EQ(ReadText(notes / "index.html"), "mine\n");
  const fs::path states = scratch.root() / "states";
  for (int run = 0; run < 2; ++run) {
    const auto drawn = Kit("preview " + Q(src) + " --all " + Q(states));
    EXPECT_EQ(drawn.status, 0) << drawn.output;
  }
  EXPECT_NE(ReadText(states / kOutputMarkerName).find("file index.html\n"), std::string::npos);
}

// A killed build's folders beside the output (named with its process id, holding the kit's
// marker) are removed by the next build; a folder of that form without the marker, or of a
// process that still runs, is not the kit's to remove.
TEST_F(OutputFolder, KilledBuildsLeftoversAreRemovedByTheNextBuild) {
  const std::string dead = std::to_string(DeadPid());
  const fs::path fresh = scratch.root() / (".out." + dead + ".new");
  const fs::path old = scratch.root() / (".out." + dead + ".old");
  fs::create_directory(fresh);
  fs::copy_file(out / kOutputMarkerName, fresh / kOutputMarkerName);
  WriteText(fresh / "str0.dat", "half");
  fs::copy(out, old, fs::copy_options::recursive);
  const fs::path strange = scratch.root() / (".out." + std::to_string(DeadPid()) + ".new");
  fs::create_directory(strange);
  WriteText(strange / "notes.txt", "not the kit's");
  const fs::path running = scratch.root() / (".out." + std::to_string(getppid()) + ".new");
  fs::create_directory(running);
  fs::copy_file(out / kOutputMarkerName, running / kOutputMarkerName);

  const auto run = Kit("build " + Q(src) + " " + Q(out));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_FALSE(fs::exists(fresh));
  EXPECT_FALSE(fs::exists(old));
  EXPECT_EQ(ReadText(strange / "notes.txt"), "not the kit's");
  EXPECT_TRUE(fs::exists(running / kOutputMarkerName));
}

// Under a file-size quota the build says why it failed, status 1, instead of dying of SIGXFSZ.
// Here a kill had set the old output aside just before its replacement would have taken its
// place: the failed build has put it back as it was.
TEST_F(OutputFolder, AFileSizeQuotaIsAMessageAndAKilledBuildsOldOutputComesBack) {
  const std::string before = Tree(out);
  fs::rename(out, scratch.root() / (".out." + std::to_string(DeadPid()) + ".old"));
  const auto run = pp::testing::RunCommand(
      "ulimit -f 2; exec '" PP_BINARY_DIR "/panelplay-kit' build " + Q(src) + " " + Q(out));
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("File too large"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("is left as it was"), std::string::npos) << run.output;
  EXPECT_EQ(Tree(out), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.root()), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace pp::kit
