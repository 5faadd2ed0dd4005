/*
 * Exercises the DOS file calls against real folders on disk, checking the DOS error codes, the
 * handle numbers and the bytes left behind. Most tests share a fixture with a data folder and a
 * save folder: lookups try the save folder first, and writes may land only there. A call returns a
 * result carrying either an error code or a value, which is a handle from an open or create and a
 * byte count from a read or write. Tests therefore open first, pass the handle on, and look at the
 * disk directly to see what was changed.
 */
#include "platform/dos_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/clock.h"

namespace pp::platform {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A data folder and a save folder side by side in a fresh temporary folder.
class DosFilesTest : public ::testing::Test {
 protected:
  // The process id and test name keep runs and tests out of each other's folders.
  // current_test_info() is null outside a running test, so this works only because gtest builds
  // the fixture anew for each test.
  static fs::path FreshRoot() {
    return fs::temp_directory_path() /
           ("pp-dos-files-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  // Clears whatever an earlier run left under the same name, then makes both folders. The files_
  // member has already been constructed by now, so it was given paths that did not exist yet.
  void SetUp() override {
    fs::remove_all(root_);
    fs::create_directories(data_);
    fs::create_directories(save_);
  }
  void TearDown() override { fs::remove_all(root_); }

  static void Put(const fs::path& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next file call looks at it.
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The empty braces are the end-of-stream iterator. A file that cannot be opened gives an empty
    // string, not a failure.
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Every file below the root, data folder first, to see what a run changed.
  std::vector<std::string> Tree() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
      names.push_back(fs::relative(entry.path(), root_).string());
    }
    // Directory iteration has no fixed order, so the list is sorted before tests compare it.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Reads once, at most 64 bytes from the handle's current position, which covers the short texts
  // used here. It uses EXPECT because a gtest ASSERT cannot be used in a function that returns a
  // value.
  std::string ReadAll(std::uint16_t handle) {
    Bytes buffer(64, 0xEE);
    const DosResult read = files_.Read(handle, buffer);
    EXPECT_TRUE(read.ok());
    return std::string(buffer.begin(), buffer.begin() + read.value);
  }

  // Members are initialised in declaration order: the two folders are built from root_, and files_
  // takes the clock and both folders, so it has to stay last.
  fs::path root_ = FreshRoot();
  fs::path data_ = root_ / "data";
  fs::path save_ = root_ / "save";
  Clock clock_;
  DosFiles files_{clock_, data_, save_};
};

TEST(DosFilesNameTest, AcceptsOnlyPlainEightDotThreeNames) {
  // The two punctuation names are exactly eight characters, a dot and at most three more, so they
  // test the length limits as well as the allowed characters.
  for (const char* name :
       {"skar0", "perstmp.dat", "E", "PRETEXT.BIN", "a!#$%&'(.)-@", "^_`{}~12.3"}) {
    EXPECT_TRUE(DosFiles::ValidName(name)) << name;
  }
  // Besides bad lengths and characters, device names are refused in any letter case and even with
  // an extension, as nul.txt shows.
  for (const char* name :
       {"",          ".dat",   "name.",   "toolongname", "file.text",  "a.b.c",     "sub/file",
        "sub\\file", "c:file", "..",      "../skar0",    "with space", "tab\tname", "star*",
        "what?",     "plus+",  "semi;",   "pipe|",       "quote\"",    "eq=",       "lt<",
        "comma,",    "[x]",    "ctl\x01", "hi\xE9",      "CON",        "nul.txt",   "Lpt1"}) {
    EXPECT_FALSE(DosFiles::ValidName(name)) << name;
  }
}

TEST_F(DosFilesTest, BadNamesFailAsDosWouldAndTouchNothing) {
  // A real source for the rename makes sure the bad target name is what fails. Its file lies in
  // the data folder, which would otherwise give access denied, so the name check has to come
  // first. The file outside sits where ../outside would lead from either folder.
  Put(data_ / "TEXTE0.BIN", "data");
  Put(root_ / "outside", "secret");
  const std::vector<std::string> before = Tree();
  struct Case {
    const char* name;
    std::uint16_t error;
  };
  // Separators, a drive colon and .. give path not found; other bad names give file not found.
  // TEXTE0.BINX must not be cut to three extension letters and so match the real file.
  const Case cases[] = {{"../outside", kDosPathNotFound}, {"..\\outside", kDosPathNotFound},
                        {"c:outside", kDosPathNotFound},  {"/etc/passwd", kDosPathNotFound},
                        {"..", kDosPathNotFound},         {"out side", kDosFileNotFound},
                        {"outside*", kDosFileNotFound},   {"TEXTE0.BINX", kDosFileNotFound}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(files_.Open(c.name, DosAccess::kRead).error, c.error);
    EXPECT_EQ(files_.Create(c.name).error, c.error);
    EXPECT_EQ(files_.Delete(c.name).error, c.error);
    EXPECT_EQ(files_.Rename("TEXTE0.BIN", c.name).error, c.error);
  }
  EXPECT_EQ(Tree(), before);
}

TEST_F(DosFilesTest, SaveFolderComesFirstAndNamesMatchWhateverTheirCase) {
  // The data copy of skar1 matches the requested spelling exactly and the save copy does not, yet
  // the save copy must win: folder order counts before letter case.
  Put(data_ / "pretext.bin", "from data");
  Put(data_ / "skar1", "old data copy");
  Put(save_ / "SKAR1", "saved");
  const DosResult data = files_.Open("PRETEXT.BIN", DosAccess::kRead);
  ASSERT_TRUE(data.ok());
  EXPECT_EQ(ReadAll(data.value), "from data");
  const DosResult saved = files_.Open("skar1", DosAccess::kRead);
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(ReadAll(saved.value), "saved");
  EXPECT_EQ(files_.Open("skar2", DosAccess::kRead).error, kDosFileNotFound);
}

TEST_F(DosFilesTest, WritingNeverTouchesTheDataFolder) {
  Put(data_ / "perstmp.dat", "story");
  Put(data_ / "garde0.bin", "title");
  // A file found only in the data folder is refused for writing, not silently copied to the save
  // folder. Reading and writing together is refused too.
  EXPECT_EQ(files_.Open("PERSTMP.DAT", DosAccess::kWrite).error, kDosAccessDenied);
  EXPECT_EQ(files_.Open("garde0.bin", DosAccess::kReadWrite).error, kDosAccessDenied);
  EXPECT_EQ(files_.Delete("garde0.bin").error, kDosAccessDenied);
  EXPECT_EQ(files_.Rename("garde0.bin", "x").error, kDosAccessDenied);

  // Create makes a save-folder file that shadows the data file from then on.
  const DosResult created = files_.Create("PERSTMP.DAT");
  ASSERT_TRUE(created.ok());
  const Bytes person{1, 2, 3, 4};
  EXPECT_EQ(files_.Write(created.value, person).value, 4);
  ASSERT_TRUE(files_.Close(created.value).ok());

  EXPECT_EQ(Get(data_ / "perstmp.dat"), "story");
  EXPECT_EQ(Get(data_ / "garde0.bin"), "title");
  // No save file matched, so the new one takes the spelling passed to Create.
  EXPECT_EQ(Get(save_ / "PERSTMP.DAT"), "\x01\x02\x03\x04");
  const DosResult reopened = files_.Open("perstmp.dat", DosAccess::kRead);
  ASSERT_TRUE(reopened.ok());
  EXPECT_EQ(ReadAll(reopened.value), "\x01\x02\x03\x04");
}

TEST_F(DosFilesTest, CreateEmptiesAnExistingSaveOfAnyCase) {
  // On a case-sensitive host, creating SKAR3 beside skar3 would leave two files for one DOS name.
  // The existing file must be reused under its old spelling and cut from 24 bytes to the 3
  // written.
  Put(save_ / "skar3", "an older and longer game");
  const DosResult created = files_.Create("SKAR3");
  ASSERT_TRUE(created.ok());
  const Bytes game{'n', 'e', 'w'};
  files_.Write(created.value, game);
  files_.Close(created.value);
  EXPECT_EQ(Get(save_ / "skar3"), "new");
  EXPECT_EQ(Tree(), (std::vector<std::string>{"data", "save", "save/skar3"}));
}

TEST_F(DosFilesTest, ShortFileReadsWhatItHoldsAndLeavesTheRest) {
  Put(data_ / "E", "\x0F\x1A\x2B");
  const DosResult opened = files_.Open("e", DosAccess::kRead);
  ASSERT_TRUE(opened.ok());
  // The 0xEE filler shows which bytes a read left alone: index 3 must still hold it after a 3-byte
  // read.
  Bytes colours(64, 0xEE);
  const DosResult read = files_.Read(opened.value, colours);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.value, 3);
  EXPECT_EQ((Bytes(colours.begin(), colours.begin() + 4)), (Bytes{0x0F, 0x1A, 0x2B, 0xEE}));
  // At the end of the file a read gives 0 bytes, not an error.
  const DosResult again = files_.Read(opened.value, colours);
  EXPECT_TRUE(again.ok());
  EXPECT_EQ(again.value, 0);
}

// Numbers 0 to 4 are the standard DOS handles, so files get 5 to 19, fifteen in all. The loop ends
// only when an open fails.
TEST_F(DosFilesTest, HandlesStartAtFiveAndRunOut) {
  Put(data_ / "STR0.DAT", "w");
  std::vector<std::uint16_t> handles;
  for (;;) {
    const DosResult opened = files_.Open("str0.dat", DosAccess::kRead);
    if (!opened.ok()) {
      EXPECT_EQ(opened.error, kDosTooManyOpenFiles);
      break;
    }
    handles.push_back(opened.value);
  }
  ASSERT_EQ(handles.size(), 15u);
  EXPECT_EQ(handles.front(), 5);
  EXPECT_EQ(handles.back(), 19);
  // A full table refuses a create before it empties anything.
  Put(save_ / "skar4", "keep");
  EXPECT_EQ(files_.Create("skar4").error, kDosTooManyOpenFiles);
  EXPECT_EQ(Get(save_ / "skar4"), "keep");

  // With the table full, 7 becomes the one free number, so the next open must return it.
  ASSERT_TRUE(files_.Close(7).ok());
  EXPECT_EQ(files_.Open("STR0.DAT", DosAccess::kRead).value, 7);

  Bytes buffer(4);
  // These numbers lie on both sides of the range 5 to 19. All fifteen handles are open here, so it
  // is the number itself that is refused.
  for (const std::uint16_t bad : {0, 1, 4, 20, 0xFFFF}) {
    EXPECT_EQ(files_.Read(bad, buffer).error, kDosInvalidHandle) << bad;
    EXPECT_EQ(files_.Close(bad).error, kDosInvalidHandle) << bad;
  }
  files_.Close(9);
  EXPECT_EQ(files_.Close(9).error, kDosInvalidHandle);
}

TEST_F(DosFilesTest, AccessModesAreEnforced) {
  Put(save_ / "skar5", "abc");
  const DosResult reading = files_.Open("skar5", DosAccess::kRead);
  const Bytes bytes{'x'};
  EXPECT_EQ(files_.Write(reading.value, bytes).error, kDosAccessDenied);
  const DosResult writing = files_.Open("skar5", DosAccess::kWrite);
  Bytes buffer(4);
  EXPECT_EQ(files_.Read(writing.value, buffer).error, kDosAccessDenied);
  // Opening for writing keeps the contents; the write goes over the start.
  EXPECT_EQ(files_.Write(writing.value, bytes).value, 1);
  files_.Close(writing.value);
  // The handle starts at offset 0, so x replaces a and the other two bytes survive.
  EXPECT_EQ(Get(save_ / "skar5"), "xbc");
}

TEST_F(DosFilesTest, RenameAndDeleteWorkInTheSaveFolder) {
  Put(save_ / "skar6", "six");
  Put(save_ / "skar7", "seven");
  // Renaming onto an existing name is refused, not treated as an overwrite, so skar7 is still
  // there to be deleted below.
  EXPECT_EQ(files_.Rename("SKAR6", "skar7").error, kDosAccessDenied);
  ASSERT_TRUE(files_.Rename("SKAR6", "skar8").ok());
  EXPECT_EQ(Get(save_ / "skar8"), "six");
  EXPECT_FALSE(fs::exists(save_ / "skar6"));
  ASSERT_TRUE(files_.Delete("Skar7").ok());
  EXPECT_FALSE(fs::exists(save_ / "skar7"));
  EXPECT_EQ(files_.Delete("skar7").error, kDosFileNotFound);
}

TEST_F(DosFilesTest, FileCallsCostTimeAndAreDeliveryPoints) {
  int ticks = 0;
  clock_.SetVector(kTimerTickVector, {[](void* c) { ++*static_cast<int*>(c); }, &ticks});
  // One cycle short of the first tick, so the cost of a single call carries the clock past it. The
  // open fails, yet it must still charge its time and deliver the tick.
  clock_.Advance(kTickCycles - 1);
  files_.Open("nothing", DosAccess::kRead);
  EXPECT_EQ(clock_.Now(), kTickCycles - 1 + DosFiles::kCallCost);
  EXPECT_EQ(ticks, 1);
}

// The built-in story: a data folder held in memory behind the same rules as one on disk.
TEST_F(DosFilesTest, MemoryFolderIsReadOnlyDataBehindTheSaveFolder) {
  auto memory = std::make_shared<MemoryFiles>();
  (*memory)["PRETEXT.BIN"] = Bytes{0x41, 0x42, 0x43, 0x44, 0x45};
  (*memory)["skar3"] = Bytes{'d', 'a', 't', 'a'};
  // The data_dir given is not looked at when the memory folder is set.
  Put(data_ / "garde0.bin", "on disk");
  DosFiles files(clock_, data_, save_, memory);

  const DosResult opened = files.Open("pretext.bin", DosAccess::kRead);
  ASSERT_TRUE(opened.ok());
  // Three bytes of the five, then the remaining two, then none: the handle keeps its own position
  // in the memory file.
  Bytes buffer(3, 0xEE);
  ASSERT_EQ(files.Read(opened.value, buffer).value, 3);
  EXPECT_EQ(buffer, (Bytes{0x41, 0x42, 0x43}));
  // The next read goes on from there, stops at the end, then gives 0 bytes.
  Bytes rest(4, 0xEE);
  ASSERT_EQ(files.Read(opened.value, rest).value, 2);
  EXPECT_EQ(rest, (Bytes{0x44, 0x45, 0xEE, 0xEE}));
  EXPECT_EQ(files.Read(opened.value, rest).value, 0);
  EXPECT_EQ(files.Write(opened.value, Bytes{1}).error, kDosAccessDenied);
  EXPECT_TRUE(files.Close(opened.value).ok());
  EXPECT_EQ(files.Close(opened.value).error, kDosInvalidHandle);

  EXPECT_EQ(files.Open("garde0.bin", DosAccess::kRead).error, kDosFileNotFound);
  EXPECT_EQ(files.Open("PRETEXT.BIN", DosAccess::kReadWrite).error, kDosAccessDenied);
  EXPECT_EQ(files.Open("../PRETEXT.BIN", DosAccess::kRead).error, kDosPathNotFound);
  EXPECT_EQ(files.Delete("pretext.bin").error, kDosAccessDenied);
  EXPECT_EQ(files.Rename("pretext.bin", "x").error, kDosAccessDenied);

  // What the program writes goes to the save folder and is found there first.
  const DosResult created = files.Create("SKAR3");
  ASSERT_TRUE(created.ok());
  EXPECT_EQ(files.Write(created.value, Bytes{'s', 'a', 'v', 'e'}).value, 4);
  files.Close(created.value);
  const DosResult saved = files.Open("skar3", DosAccess::kRead);
  Bytes back(4);
  files.Read(saved.value, back);
  EXPECT_EQ(back, (Bytes{'s', 'a', 'v', 'e'}));
  // Creating SKAR3 must not write through to the shared memory folder.
  EXPECT_EQ((*memory)["skar3"], (Bytes{'d', 'a', 't', 'a'}));
}

TEST(DosFilesSameFolderTest, RefusesToWriteWhenTheSaveFolderIsTheDataFolder) {
  const fs::path dir = fs::temp_directory_path() / ("pp-dos-same-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "skar0") << "data";
  Clock clock;
  {
    // The last open leaves its handle open, so this scope destroys the object before the folder is
    // measured and removed.
    DosFiles files(clock, dir, dir);
    // Creating here would empty the data file itself, so it must be refused; the size check below
    // expects all 4 bytes.
    EXPECT_EQ(files.Create("skar0").error, kDosAccessDenied);
    EXPECT_EQ(files.Open("skar0", DosAccess::kWrite).error, kDosAccessDenied);
    EXPECT_TRUE(files.Open("skar0", DosAccess::kRead).ok());
  }
  EXPECT_EQ(fs::file_size(dir / "skar0"), 4u);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pp::platform
