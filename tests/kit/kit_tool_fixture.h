#pragma once
// A scratch folder per test, with the worked example copied in when a test wants to change it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace pp::kit::testing {

namespace fs = std::filesystem;

inline fs::path ExampleSource() {
  return fs::path(PP_SOURCE_DIR) / "kit" / "example";
}

class ScratchFolder {
 public:
  ScratchFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() / ("kit_tool_" + std::to_string(getpid()) + "_" +
                                         test->test_suite_name() + "_" + test->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  ~ScratchFolder() { fs::remove_all(root_); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const fs::path& root() const { return root_; }

  // A copy of the worked example under root()/name.
  fs::path CopyExample(const std::string& name = "src") const {
    const fs::path to = root_ / name;
    fs::copy(ExampleSource(), to, fs::copy_options::recursive);
    return to;
  }

 private:
  fs::path root_;
};

inline std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream s;
  s << file.rdbuf();
  return s.str();
}

inline void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
}

inline void AppendText(const fs::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::app);
  file << text;
}

// Replaces the first `from` in the file with `to`; fails the test when there is none.
inline void ReplaceIn(const fs::path& path, const std::string& from, const std::string& to) {
  std::string text = ReadText(path);
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  WriteText(path, text);
}

struct KitRun {
  int status = -1;
  std::string output;  // standard output and standard error together
};

// Runs the built panelplay-kit with these arguments (shell words).
inline KitRun RunKit(const std::string& arguments) {
  const std::string command = "'" PP_BINARY_DIR "/panelplay-kit' " + arguments + " 2>&1";
  KitRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    run.output.append(buffer.data(), n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

}  // namespace pp::kit::testing
