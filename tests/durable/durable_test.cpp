// The one writer and the bounded reader, against what a folder may hold at the names they use:
// links, FIFOs, folders, devices, other processes' temporaries.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "durable/link_target.h"
#include "durable/new_file.h"
#include "durable/output_file.h"
#include "durable/read_bounded.h"
#include "durable/temporary_name.h"
#include "support/temp_folders.h"

namespace pp::durable {
namespace {

namespace fs = std::filesystem;

std::string Get(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class DurableTest : public ::testing::Test {
 protected:
  testing::TempFolders folders_{"pp-durable"};
  fs::path dir_ = folders_.save();
  fs::path outside_ = folders_.data() / "outside";
};

// A new file replaces the old one whole, and leaves nothing else behind; whatever is not a
// regular file at its name is left alone, and so is what a link there leads to; a file that may
// not replace one is refused when the name is taken.
TEST_F(DurableTest, ANewFileTakesItsNameWholeAndNothingElse) {
  std::ofstream(dir_ / "kept") << "old";
  ASSERT_TRUE(WriteNewFile(dir_ / "kept", Bytes("new"), {}, nullptr));
  EXPECT_EQ(Get(dir_ / "kept"), "new");

  std::ofstream(outside_) << "elsewhere";
  fs::create_symlink(outside_, dir_ / "link");
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder");
  for (const char* name : {"link", "fifo", "folder"}) {
    std::string error;
    EXPECT_FALSE(WriteNewFile(dir_ / name, Bytes("x"), {}, &error)) << name;
    EXPECT_NE(error.find("left alone"), std::string::npos) << error;
  }
  EXPECT_EQ(Get(outside_), "elsewhere");
  EXPECT_TRUE(fs::is_symlink(dir_ / "link"));

  std::string error;
  EXPECT_FALSE(WriteNewFile(dir_ / "kept", Bytes("other"), {.replace = false}, &error));
  EXPECT_EQ(Get(dir_ / "kept"), "new");
  ASSERT_TRUE(WriteNewFile(dir_ / "fresh", Bytes("one"), {.replace = false}, &error)) << error;
  EXPECT_EQ(Entries(dir_), (std::vector<std::string>{"fifo", "folder", "fresh", "kept", "link"}));

  // Not committed: the old file stands and the temporary is gone.
  {
    std::unique_ptr<NewFile> file = NewFile::Create(dir_, "kept", {}, &error);
    ASSERT_NE(file, nullptr) << error;
    ASSERT_TRUE(file->Write(Bytes("half")));
    EXPECT_TRUE(fs::exists(file->temporary()));
  }
  EXPECT_EQ(Get(dir_ / "kept"), "new");
  EXPECT_EQ(Entries(dir_).size(), 5u);
}

TEST_F(DurableTest, OnlyRegularFilesWithinTheBoundAreReadAndNothingWaits) {
  std::ofstream(dir_ / "small") << "abc";
  std::ofstream(dir_ / "large") << std::string(101, 'x');
  fs::create_symlink(dir_ / "small", dir_ / "to-small");
  fs::create_symlink("/dev/zero", dir_ / "zero");
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder");
  struct Case {
    const char* name;
    ReadFault fault;
    const char* why;
  };
  const Case cases[] = {
      {"small", ReadFault::kNone, ""},
      {"to-small", ReadFault::kNone, ""},
      {"large", ReadFault::kTooLarge, "larger than 100 bytes"},
      {"zero", ReadFault::kNotRegular, "a device"},
      {"fifo", ReadFault::kNotRegular, "a FIFO"},
      {"folder", ReadFault::kNotRegular, "a folder"},
      {"missing", ReadFault::kMissing, "No such file or directory"},
  };
  for (const Case& c : cases) {
    const BoundedRead read = ReadBounded(dir_ / c.name, 100);
    EXPECT_EQ(read.fault, c.fault) << c.name;
    EXPECT_EQ(read.why, c.why) << c.name;
    EXPECT_EQ(read.bytes, c.fault == ReadFault::kNone ? "abc" : "") << c.name;
  }
}

// A link of one's own is followed (to a file, or to a name not made yet) and stays a link; a
// loop is refused.
TEST_F(DurableTest, ALinkIsFollowedToItsTarget) {
  fs::create_symlink("second", dir_ / "first");
  fs::create_symlink(outside_, dir_ / "second");
  std::string error;
  EXPECT_EQ(LinkTarget(dir_ / "first", &error), outside_);
  EXPECT_EQ(LinkTarget(dir_ / "plain", &error), dir_ / "plain");
  fs::create_symlink("loop", dir_ / "loop");
  EXPECT_EQ(LinkTarget(dir_ / "loop", &error), std::nullopt);
  EXPECT_NE(error.find("Too many levels"), std::string::npos) << error;
}

// A FIFO nobody reads is refused at once; one with a reader gets the bytes. A file appears at
// its name only when finished, through a link into the link's target.
TEST_F(DurableTest, AnOutputGoesToAFifoWithAReaderAndToAFileWhenFinished) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string error;
  EXPECT_EQ(OutputFile::Open(fifo, &error), nullptr);
  EXPECT_EQ(error, "it is a FIFO nobody reads");

  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    std::unique_ptr<OutputFile> out = OutputFile::Open(fifo, &error);
    ASSERT_NE(out, nullptr) << error;
    out->stream() << "through" << std::flush;
    EXPECT_TRUE(out->Finish(&error)) << error;
  }
  char got[16] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 7);
  EXPECT_EQ(std::string(got), "through");
  ::close(reader);

  std::ofstream(outside_) << "the old run";
  fs::create_symlink(outside_, dir_ / "transcript");
  std::unique_ptr<OutputFile> out = OutputFile::Open(dir_ / "transcript", &error);
  ASSERT_NE(out, nullptr) << error;
  out->stream() << "the new run" << std::flush;
  EXPECT_EQ(Get(outside_), "the old run") << "replaced only when finished";
  ASSERT_TRUE(out->Finish(&error)) << error;
  EXPECT_EQ(Get(outside_), "the new run");
  EXPECT_TRUE(fs::is_symlink(dir_ / "transcript"));
  EXPECT_EQ(Entries(folders_.data()), (std::vector<std::string>{"outside"}));

  EXPECT_EQ(OutputFile::Open(dir_, &error), nullptr);
  EXPECT_EQ(error, "is a folder");
}

// What a killed writer left is removed; what a running one writes, another name's, and
// anything that is not a regular file stay.
TEST_F(DurableTest, OnlyStrayTemporariesOfDeadWritersAreRemoved) {
  // A process id no process has: above the kernel's largest.
  const std::string dead = ".skar3.png.4194305-0.part";
  const std::string running = TemporaryName("skar3.png", 0);
  const std::string other = ".skar4.png.4194305-0.part";
  const std::string fifo = ".skar3.png.4194305-1.part";
  for (const std::string& name : {dead, running, other}) std::ofstream(dir_ / name) << "x";
  ASSERT_EQ(::mkfifo((dir_ / fifo).c_str(), 0600), 0);
  EXPECT_TRUE(IsTemporaryName(dead));
  EXPECT_EQ(RemoveStrayTemporaries(dir_, "skar3.png"), 1);
  std::vector<std::string> want{fifo, other, running};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(Entries(dir_), want);
  // Names of a kind, as screenshots' are.
  EXPECT_EQ(RemoveStrayTemporaries(dir_, [](std::string_view n) { return n.starts_with("skar4"); }),
            1);
  EXPECT_FALSE(fs::exists(dir_ / other));
}

}  // namespace
}  // namespace pp::durable
