// The two folders every drive builds on: the same contract on disk and in memory, and what only
// a host folder meets (links, FIFOs, other processes' names).
#include "platform/folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/memory_folder.h"
#include "platform/real_folder.h"
#include "support/temp_folders.h"

namespace pp::platform {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Copies the characters without a terminator, so Text("pre") is 3 bytes, and the sizes the tests
// expect are plain string lengths.
Bytes Text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// A name that cannot be opened, a failed read and an empty file all come back as empty bytes. A
// test that must tell them apart asks Find, Size or Open's error instead.
Bytes ReadWhole(Folder& folder, std::string_view name) {
  FolderOpen opened = folder.Open(name, false);
  if (opened.file == nullptr) return {};
  // There is a single Read into 64 bytes, so longer contents would come back cut. Keep the texts
  // in these tests shorter than that.
  Bytes bytes(64);
  const auto count = opened.file->Read(bytes);
  opened.file->Close();
  bytes.resize(count.value_or(0));
  return bytes;
}

bool WriteWhole(Folder& folder, std::string_view name, const Bytes& bytes) {
  std::unique_ptr<FolderFile> file = folder.Create(name);
  if (file == nullptr) return false;
  const auto count = file->Write(bytes);
  // Close stands first in the condition so that it runs even after a short or failed write. A
  // failed write gives an empty count, which never equals a size, so the result is then false
  // although the close went well.
  return file->Close() && count == bytes.size();
}

struct Kind {
  const char* name;
  std::function<std::unique_ptr<Folder>(const fs::path&)> make;
};

class FolderContractTest : public ::testing::TestWithParam<Kind> {
 protected:
  testing::TempFolders folders_{"pp-folder"};
  // Must stay below folders_: members are built in the order they are declared, and this one is
  // made from the directory folders_ supplies. It is also destroyed first, while that directory is
  // still there.
  std::unique_ptr<Folder> folder_ = GetParam().make(folders_.save());
};

TEST_P(FolderContractTest, FindsNamesWhateverTheirCaseAndListsInByteOrder) {
  ASSERT_TRUE(WriteWhole(*folder_, "skar1", Text("one")));
  ASSERT_TRUE(WriteWhole(*folder_, "SKAR1", Text("ONE")));
  ASSERT_TRUE(WriteWhole(*folder_, "Pretext.bin", Text("pre")));
  // Capitals come before small letters in byte order: 'P' is 50h, 'S' 53h and 's' 73h. The two
  // spellings are separate files, so both are listed.
  EXPECT_EQ(folder_->List(), (std::vector<std::string>{"Pretext.bin", "SKAR1", "skar1"}));
  EXPECT_EQ(folder_->Find("skar1"), "skar1") << "the exact spelling wins";
  // No file is spelled "Skar1", so both spellings match equally well but for case, and SKAR1 wins
  // because 53h sorts before 73h.
  EXPECT_EQ(folder_->Find("Skar1"), "SKAR1") << "else the first in byte order";
  EXPECT_EQ(folder_->Find("PRETEXT.BIN"), "Pretext.bin");
  EXPECT_EQ(folder_->Find("skar2"), std::nullopt);
  EXPECT_EQ(folder_->Size("Pretext.bin"), 3u);
  EXPECT_EQ(folder_->Size("skar2"), std::nullopt);
  EXPECT_EQ(folder_->Open("skar2", false).error, FolderError::kNotFound);
}

TEST_P(FolderContractTest, ANewFileTakesItsNameOnlyWhenClosedWhole) {
  ASSERT_TRUE(WriteWhole(*folder_, "skar3", Text("old game")));
  {
    std::unique_ptr<FolderFile> file = folder_->Create("skar3");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->Write(Text("new")), 3u);
    EXPECT_EQ(ReadWhole(*folder_, "skar3"), Text("old game")) << "still the old one while open";
    // Dropped without a close: the old file stands and nothing else is left.
  }
  EXPECT_EQ(ReadWhole(*folder_, "skar3"), Text("old game"));
  // The listing would also show a leftover working file, so a single entry proves that dropping
  // the unfinished file cleaned up after itself.
  EXPECT_EQ(folder_->List(), (std::vector<std::string>{"skar3"}));
  ASSERT_TRUE(WriteWhole(*folder_, "skar3", Text("new")));
  EXPECT_EQ(ReadWhole(*folder_, "skar3"), Text("new"));
}

TEST_P(FolderContractTest, UpdateWritesOverTheStartAndRenameReplaces) {
  ASSERT_TRUE(WriteWhole(*folder_, "a.dat", Text("abc")));
  ASSERT_TRUE(WriteWhole(*folder_, "b.dat", Text("bee")));
  // Opening for update keeps the contents, where Create would start an empty file: writing "x"
  // over "abc" leaves "xbc", not "x".
  FolderOpen opened = folder_->Open("a.dat", true);
  ASSERT_NE(opened.file, nullptr);
  EXPECT_EQ(opened.file->Write(Text("x")), 1u);
  EXPECT_TRUE(opened.file->Close());
  EXPECT_EQ(ReadWhole(*folder_, "a.dat"), Text("xbc"));
  FolderOpen reading = folder_->Open("a.dat", false);
  EXPECT_EQ(reading.file->Write(Text("y")), std::nullopt) << "opened for reading only";
  // The reader opened above is still open on a.dat here, so a folder must be able to rename a file
  // while it is being read. The old b.dat gives way to it.
  EXPECT_TRUE(folder_->Rename("a.dat", "b.dat"));
  EXPECT_EQ(ReadWhole(*folder_, "b.dat"), Text("xbc"));
  // The rename before this one took a.dat away, so there is no source left, and the refusal must
  // not create c.dat: the listing at the end has to be empty.
  EXPECT_FALSE(folder_->Rename("a.dat", "c.dat"));
  EXPECT_TRUE(folder_->Remove("b.dat"));
  EXPECT_FALSE(folder_->Remove("b.dat"));
  EXPECT_TRUE(folder_->List().empty());
}

// Each contract test runs once per kind. The real folder is given the fixture's temporary
// directory, while the memory folder ignores it and starts empty. The last function supplies the
// test name's suffix, so the kinds' names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FolderContractTest,
    ::testing::Values(
        Kind{"real", [](const fs::path& dir) { return std::make_unique<RealFolder>(dir); }},
        Kind{"memory", [](const fs::path&) { return std::make_unique<MemoryFolder>(); }}),
    [](const ::testing::TestParamInfo<Kind>& kind) { return std::string(kind.param.name); });

// A memory folder built on a shared constant set of files reads from it but refuses each kind of
// change: update, create, rename and remove. Opening for update answers kDenied rather than
// kNotFound, since the name does exist.
TEST(MemoryFolderTest, SharedFilesAreReadOnly) {
  auto files = std::make_shared<const MemoryFiles>(MemoryFiles{{"garde0.bin", Text("title")}});
  MemoryFolder folder(files);
  EXPECT_EQ(ReadWhole(folder, "garde0.bin"), Text("title"));
  EXPECT_EQ(folder.Open("garde0.bin", true).error, FolderError::kDenied);
  EXPECT_EQ(folder.Create("skar0"), nullptr);
  EXPECT_FALSE(folder.Rename("garde0.bin", "x"));
  EXPECT_FALSE(folder.Remove("garde0.bin"));
  EXPECT_EQ(folder.List(), (std::vector<std::string>{"garde0.bin"}));
}

class RealFolderTest : public ::testing::Test {
 protected:
  // Reads through the host's own streams, past the folder under test, so that a fault there cannot
  // hide itself. It follows links, and a missing file gives an empty string.
  static std::string Get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Unlike List, this names whatever the directory holds: links, FIFOs, directories and temporary
  // files too. It sorts because a directory iterator promises no order.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(save_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  testing::TempFolders folders_{"pp-real-folder"};
  fs::path save_ = folders_.save();
  // Just a path beside the save folder. Nothing exists there until a test creates it, which lets a
  // test use it as the target of a dangling link.
  fs::path outside_ = folders_.data() / "outside";
  RealFolder folder_{save_};
};

// Whatever sits under the names a new file would first take, the file is written under a name
// of its own and nothing outside the folder is touched.
TEST_F(RealFolderTest, LinksAndFifosUnderTheTemporaryNamesAreSteppedAround) {
  // The same name and number give the same temporary name, so the test can occupy numbers 0 and 1
  // in advance and force the folder on to another one.
  const std::string first = RealFolder::TemporaryName("skar0", 0);
  const std::string second = RealFolder::TemporaryName("skar0", 1);
  ASSERT_TRUE(RealFolder::IsTemporaryName(first));
  EXPECT_FALSE(RealFolder::IsTemporaryName("skar0"));
  // The target does not exist yet, so writing through this link would create it. The later check
  // that outside_ is still missing would catch that.
  fs::create_symlink(outside_, save_ / first);
  ASSERT_EQ(::mkfifo((save_ / second).c_str(), 0600), 0);
  ASSERT_TRUE(WriteWhole(folder_, "skar0", Text("game")));
  EXPECT_EQ(Get(save_ / "skar0"), "game");
  EXPECT_FALSE(fs::exists(outside_)) << "the dangling link led nowhere";
  EXPECT_TRUE(fs::is_symlink(save_ / first));
  EXPECT_TRUE(fs::is_fifo(save_ / second));
  // The expected list is in sorted order, so it also relies on both temporary names sorting before
  // "skar0". A third temporary left behind would show up here.
  EXPECT_EQ(Entries(), (std::vector<std::string>{first, second, "skar0"}));
}

TEST_F(RealFolderTest, OnlyRegularFilesAreOpenedAndNothingIsWrittenThroughALink) {
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the link is read.
  std::ofstream(outside_) << "elsewhere";
  fs::create_symlink(outside_, save_ / "skar1");
  fs::create_symlink(folders_.data() / "nothing", save_ / "skar2");
  ASSERT_EQ(::mkfifo((save_ / "skar3").c_str(), 0600), 0);
  fs::create_directory(save_ / "skar4");
  // The dangling link, the FIFO and the directory are left out of the listing, though their names
  // are taken, as the loop over Create below shows.
  EXPECT_EQ(folder_.List(), (std::vector<std::string>{"skar1"})) << "a link to a file is listed";
  EXPECT_EQ(ReadWhole(folder_, "skar1"), Text("elsewhere")) << "and may be read";
  EXPECT_EQ(folder_.Open("skar1", true).error, FolderError::kDenied);
  // A FIFO is refused at once rather than waited on.
  EXPECT_EQ(folder_.Open("skar3", false).error, FolderError::kDenied);
  EXPECT_EQ(folder_.Open("skar4", false).error, FolderError::kDenied);
  // Create refuses all four names up front, even those List does not show. Otherwise closing the
  // new file would put it in place of the link, FIFO or directory.
  for (const char* name : {"skar1", "skar2", "skar3", "skar4"}) {
    EXPECT_EQ(folder_.Create(name), nullptr) << name;
  }
  EXPECT_EQ(Get(outside_), "elsewhere");
  EXPECT_FALSE(fs::exists(folders_.data() / "nothing"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"skar1", "skar2", "skar3", "skar4"}));
}

// The folder is read again only when its time changed or this folder changed it: what another
// program puts there is found once the folder's time has moved, and this folder's own changes at
// once, whatever the time says.
TEST_F(RealFolderTest, TheListingIsReadAgainWhenTheFolderTimeMovesOrItChangedItself) {
  ASSERT_TRUE(WriteWhole(folder_, "SKAR0", Text("a")));
  // This lookup makes the folder read its listing, which the steps below then expect it either to
  // keep or to give up.
  EXPECT_EQ(folder_.Find("skar0"), "SKAR0");
  struct stat before {};
  ASSERT_EQ(::stat(save_.c_str(), &before), 0);
  const auto set_folder_time = [&](std::timespec when) {
    // The two entries are the access and the modification time, in that order. Both are set alike.
    const std::timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, save_.c_str(), times, 0), 0);
  };
  // Another program's file, with the folder's time put back as it was: the listing stands.
  std::ofstream(save_ / "SKAR1") << "b";
  set_folder_time(before.st_mtim);
  // SKAR1 is on disk by now, so not finding it is what proves that the earlier listing was used
  // again.
  EXPECT_EQ(folder_.Find("skar1"), std::nullopt);
  // The time moves: it is found.
  set_folder_time({before.st_mtim.tv_sec + 5, 0});
  EXPECT_EQ(folder_.Find("skar1"), "SKAR1");
  // This folder's own rename, removal and new file, each under the same folder time.
  struct stat now {};
  ASSERT_EQ(::stat(save_.c_str(), &now), 0);
  ASSERT_TRUE(folder_.Rename("SKAR1", "SKAR2"));
  // The time is put back after the change, not before it, because the rename itself moves the
  // folder's time. With the time unchanged, SKAR2 can be found only if the folder noted its own
  // change. The removal and the new file below follow the same order.
  set_folder_time(now.st_mtim);
  EXPECT_EQ(folder_.Find("skar2"), "SKAR2");
  ASSERT_TRUE(folder_.Remove("SKAR2"));
  set_folder_time(now.st_mtim);
  EXPECT_EQ(folder_.Find("skar2"), std::nullopt);
  ASSERT_TRUE(WriteWhole(folder_, "SKAR3", Text("c")));
  set_folder_time(now.st_mtim);
  EXPECT_EQ(folder_.Find("skar3"), "SKAR3");
}

}  // namespace
}  // namespace pp::platform
