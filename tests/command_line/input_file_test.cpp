// Files named on a command line (input scripts, story sources): only regular files, within the
// limit, and a FIFO or a device answered at once instead of waited on or read for ever.
#include "command_line/input_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "kit/file_io.h"
#include "support/temp_folders.h"

namespace pp {
namespace {

TEST(InputFileTest, OnlyRegularFilesWithinTheLimitAreRead) {
  testing::TempFolders folders("pp-input-file");
  const std::filesystem::path dir = folders.data();
  std::ofstream(dir / "eight.txt") << "12345678";
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink(dir / "eight.txt", dir / "link");
  struct Case {
    std::filesystem::path path;
    std::size_t limit;
    bool ok;
    std::string error;
  };
  const std::vector<Case> cases = {
      {dir / "eight.txt", 8, true, ""},
      {dir / "link", 8, true, ""},
      {dir / "eight.txt", 7, false, "eight.txt is larger than 7 bytes"},
      {dir, 8, false, "is a folder, not a file"},
      {dir / "fifo", 8, false, "fifo is not a regular file"},
      {"/dev/zero", 8, false, "/dev/zero is not a regular file"},
      {dir / "none", 8, false, "none: no such file"},
  };
  for (const Case& c : cases) {
    std::string bytes = "old";
    std::string error;
    EXPECT_EQ(ReadInputFile(c.path, &bytes, &error, c.limit), c.ok) << c.path;
    EXPECT_EQ(bytes, c.ok ? "12345678" : "") << c.path;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.path << ": " << error;
  }
  // The kit reads its sources the same way.
  const auto fifo = kit::ReadFileBytes(dir / "fifo");
  ASSERT_FALSE(fifo);
  EXPECT_NE(fifo.error().find("not a regular file"), std::string::npos);
}

// A stream with no end stops one byte past the limit.
TEST(InputFileTest, AnEndlessStreamStopsAtTheLimit) {
  const int fd = ::open("/dev/zero", O_RDONLY);
  ASSERT_GE(fd, 0);
  std::vector<std::uint8_t> bytes;
  std::string error;
  EXPECT_FALSE(ReadBounded(fd, "standard input", &bytes, &error, 1000));
  ::close(fd);
  EXPECT_EQ(error, "standard input is larger than 1000 bytes");
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace pp
