#include "launcher/story_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/story_folder.h"
#include "launcher/story_identity.h"
#include "platform/fat12_image.h"
#include "support/floppy_image.h"
#include "support/temp_folders.h"
#include "support/zip_file.h"

namespace pp::launcher {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testing::ZipMember;

// A small complete story in a data folder of its own, and the places to put zips and images.
class StorySourceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(kit::WriteStoryFolder(kit::MinimalStory(1), story()).ok()); }
  fs::path story() const { return folders_.data(); }
  fs::path At(const std::string& name) const { return folders_.root / name; }

  // The story's files under `folder`/, with `extra` members after them.
  std::vector<ZipMember> Members(const std::string& folder,
                                 std::vector<ZipMember> extra = {}) const {
    std::vector<ZipMember> members = testing::FolderMembers(story(), folder);
    members.insert(members.end(), extra.begin(), extra.end());
    return members;
  }

  // The folder holds the story's files, whole, and takes no writes, as a story's disk.
  void ExpectStoryFiles(platform::Folder& data) const {
    EXPECT_EQ(data.List().size(), testing::FolderMembers(story(), "").size());
    for (const auto& [name, bytes] : testing::FolderMembers(story(), "")) {
      SCOPED_TRACE(name);
      platform::FolderOpen open = data.Open(name, false);
      ASSERT_NE(open.file, nullptr);
      Bytes read(bytes.size() + 1);
      EXPECT_EQ(open.file->Read(read), bytes.size());
      read.resize(bytes.size());
      EXPECT_EQ(read, bytes);
      EXPECT_EQ(data.Open(name, true).file, nullptr);
      EXPECT_FALSE(data.Remove(name));
    }
    EXPECT_EQ(data.Create("SKAR0"), nullptr);
  }

  // Opens `data` for an EGA start, which must succeed, and checks that the story's files came
  // out of `folder` whole.
  StorySource Opened(const fs::path& data, const std::string& folder) const {
    StorySource source;
    std::string error;
    EXPECT_TRUE(OpenStorySource(data, 'E', &source, &error)) << error;
    EXPECT_EQ(source.folder, folder);
    if (source.data_folder) ExpectStoryFiles(*source.data_folder());
    return source;
  }

  // Opening `data` fails with a message holding `message`.
  void Refused(const fs::path& data, const std::string& message) const {
    StorySource source;
    std::string error;
    EXPECT_FALSE(OpenStorySource(data, 'E', &source, &error));
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }

  testing::TempFolders folders_{"pp-story-source"};
};

TEST_F(StorySourceTest, AZipIsUnpackedFromTheFolderThatHoldsTheStory) {
  // Files beside the story and names no DOS program could open are left where they are.
  const ZipMember readme{"README.TXT", Bytes(5, 1)};
  const ZipMember notes{"GAMES/TIDE/notes-for-players.txt", Bytes(5, 2)};
  ASSERT_TRUE(testing::WriteZip(At("top.zip"), Members("")));
  ASSERT_TRUE(testing::WriteZip(At("deep.zip"), Members("GAMES/TIDE", {readme, notes})));
  std::vector<ZipMember> dos_made = Members("GAMES\\TIDE");
  ASSERT_TRUE(testing::WriteZip(At("dos.zip"), dos_made));
  Opened(At("top.zip"), "");
  Opened(At("deep.zip"), "GAMES/TIDE");
  // Archivers on DOS wrote '\' between folders.
  Opened(At("dos.zip"), "GAMES/TIDE");
}

TEST_F(StorySourceTest, TheShallowestFolderWinsThenTheFirstByName) {
  std::vector<ZipMember> members = Members("A/DEEP");
  for (const ZipMember& m : Members("C")) members.push_back(m);
  for (const ZipMember& m : Members("B")) members.push_back(m);
  ASSERT_TRUE(testing::WriteZip(At("three.zip"), members));
  Opened(At("three.zip"), "B");
}

TEST_F(StorySourceTest, ZipsThatCouldHarmAreRefused) {
  const Bytes zeros17(17u << 20, 0);
  const Bytes zeros15(15u << 20, 0);
  struct Case {
    const char* what;
    std::vector<ZipMember> extra;
    const char* message;
  };
  const Case cases[] = {
      {"a name climbing out", {{"../x", Bytes(3, 1)}}, "the name ../x climbs out"},
      {"a name climbing out further in", {{"STORY/../../x", Bytes(3, 1)}}, "climbs out"},
      {"an absolute name", {{"/tmp/x", Bytes(3, 1)}}, "starts at the root"},
      {"a drive", {{"C:x", Bytes(3, 1)}}, "names a drive"},
      {"a file inflating past 16 MB", {{"STORY/BOMB.DAT", zeros17}}, "more than 16 MB"},
      {"files inflating past 64 MB together",
       {{"STORY/B1.DAT", zeros15},
        {"STORY/B2.DAT", zeros15},
        {"STORY/B3.DAT", zeros15},
        {"STORY/B4.DAT", zeros15},
        {"STORY/B5.DAT", zeros15}},
       "more than 64 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(testing::WriteZip(At("bad.zip"), Members("STORY", c.extra)));
    Refused(At("bad.zip"), c.message);
  }
  // Not a zip at all.
  testing::WriteAll(At("text.zip"), Bytes(100, 'x'));
  Refused(At("text.zip"), "cannot read the zip");
  ASSERT_TRUE(testing::WriteZip(At("locked.zip"), Members("STORY"), "secret"));
  Refused(At("locked.zip"), "is encrypted");
  // A byte of the first member's deflated bytes changed: its checksum or its deflate stream
  // shows it.
  Bytes noise(4096);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * i >> 3);
  std::vector<ZipMember> members = {{"STORY/PAD.DAT", noise}};
  for (const ZipMember& m : Members("STORY")) members.push_back(m);
  ASSERT_TRUE(testing::WriteZip(At("flipped.zip"), members));
  Bytes flipped = testing::ReadAll(At("flipped.zip"));
  flipped[200] ^= 0x10;
  testing::WriteAll(At("flipped.zip"), flipped);
  Refused(At("flipped.zip"), "cannot unpack STORY/PAD.DAT: its ");
}

// A comment of any length is passed over; what cannot be read is named for what it is.
TEST_F(StorySourceTest, ZipsAreReadWhateverTheirCommentAndNamedForWhatTheyHold) {
  for (const std::size_t length : {std::size_t{1}, std::size_t{1000}, std::size_t{65535}}) {
    SCOPED_TRACE(length);
    testing::ZipStyle style;
    style.comment = std::string(length, 'c');
    ASSERT_TRUE(testing::WriteZip(At("comment.zip"), Members(""), style));
    Opened(At("comment.zip"), "");
  }
  // A comment that holds an end record of its own does not mislead the search.
  testing::ZipStyle fake;
  fake.comment = std::string(300, 'c');
  fake.comment.replace(100, 4, "PK\x05\x06");
  ASSERT_TRUE(testing::WriteZip(At("fake.zip"), Members("STORY"), fake));
  Opened(At("fake.zip"), "STORY");

  struct MethodCase {
    const char* what;
    int method;
    const char* message;
  };
  const MethodCase cases[] = {
      {"bzip2", Z_BZIP2ED,
       "it is compressed with bzip2, which cannot be unpacked here (store or deflate it)"},
      {"LZMA", 14, "it is compressed with LZMA"},
      {"an unnamed method", 77, "it is compressed with method 77"},
  };
  for (const auto& [what, method, message] : cases) {
    SCOPED_TRACE(what);
    testing::ZipStyle style;
    style.method = method;
    ASSERT_TRUE(testing::WriteZip(At("method.zip"), Members("STORY"), style));
    Refused(At("method.zip"), message);
    Refused(At("method.zip"), "cannot unpack STORY/");
  }
  std::vector<ZipMember> long_name = {{"STORY/" + std::string(60000, 'n'), {1}}};
  for (const ZipMember& m : Members("STORY")) long_name.push_back(m);
  ASSERT_TRUE(testing::WriteZip(At("long.zip"), long_name));
  Refused(At("long.zip"),
          "is refused: the name of entry 0 (STORY/" + std::string(34, 'n') +
              "...) is 60006 bytes long, more than the 1023 a story's file may have");
}

// The story is the one story however it is carried: its folder, a zip of it, a floppy image of
// it give the save folder the same name.
TEST_F(StorySourceTest, AStoryZippedOrOnAFloppyIsTheSameStory) {
  ASSERT_TRUE(testing::WriteZip(At("story.zip"), Members("GAMES/TIDE")));
  ASSERT_TRUE(testing::FloppyOfFolder(At("story.img"), story(), "TIDE")) << "mtools is needed";
  const auto identity = [](const fs::path& data) {
    StorySource source;
    std::string error;
    EXPECT_TRUE(OpenStorySource(data, 'E', &source, &error)) << error;
    return IdentifyStory(*OpenDataFolder(source)).save_folder;
  };
  const std::string folder = identity(story());
  EXPECT_EQ(folder.rfind("story-", 0), 0u) << folder;
  EXPECT_EQ(identity(At("story.zip")), folder);
  EXPECT_EQ(identity(At("story.img")), folder);
}

TEST_F(StorySourceTest, AFloppyImageIsReadFromTheFolderThatHoldsTheStory) {
  ASSERT_TRUE(testing::FloppyOfFolder(At("disk.img"), story(), "STORY")) << "mtools is needed";
  Opened(At("disk.img"), "STORY");
  // The other extension DOS imaging tools wrote, in capitals.
  fs::copy_file(At("disk.img"), At("DISK.IMA"));
  Opened(At("DISK.IMA"), "STORY");

  Bytes truncated = testing::ReadAll(At("disk.img"));
  truncated.resize(300 * 1024);
  testing::WriteAll(At("short.img"), truncated);
  Refused(At("short.img"), "the floppy image is truncated");

  // A story file whose chain in the FAT leads back to its own first cluster.
  Bytes looped = testing::ReadAll(At("disk.img"));
  std::string error;
  const auto image = platform::Fat12Image::Open(looped, &error);
  ASSERT_TRUE(image.has_value()) << error;
  std::vector<platform::FatEntry> top, inside;
  ASSERT_TRUE(image->List(nullptr, &top, &error));
  ASSERT_EQ(top.size(), 1u);
  ASSERT_TRUE(image->List(&top[0], &inside, &error));
  const auto str0 = std::find_if(inside.begin(), inside.end(),
                                 [](const platform::FatEntry& e) { return e.name == "STR0.DAT"; });
  ASSERT_NE(str0, inside.end());
  testing::SetFatEntry(looped, str0->first_cluster, str0->first_cluster);
  testing::WriteAll(At("looped.img"), looped);
  Refused(At("looped.img"), "the file STR0.DAT is damaged: its chain in the FAT loops back");
}

TEST_F(StorySourceTest, AFolderMayHoldTheStoryInOneOfItsFolders) {
  const fs::path outer = At("outer");
  fs::create_directories(outer / "docs");
  fs::create_directories(outer / "games");
  fs::rename(story(), outer / "games" / "tide");
  const StorySource source = Opened(outer, "games/tide");
  EXPECT_EQ(source.data_dir, outer / "games" / "tide");
  EXPECT_FALSE(source.data_folder);
  // Given itself, the story's folder is the story.
  EXPECT_EQ(Opened(outer / "games" / "tide", "").data_dir, outer / "games" / "tide");
}

TEST_F(StorySourceTest, WithoutAStoryTheMessageNamesWhatTheNearestFolderLacks) {
  ASSERT_TRUE(testing::WriteZip(At("part.zip"), {{"GAME/PRETEXT.BIN", Bytes(4, 1)},
                                                 {"GAME/E", Bytes(4, 1)},
                                                 {"OTHER/STR0.DAT", Bytes(4, 1)}}));
  Refused(At("part.zip"),
          "holds no story data folder; the nearest, GAME, is missing: garde0.bin prese0.bin "
          "texte0.bin image0.bin music0.bin str0.dat");
  fs::create_directories(At("empty"));
  Refused(At("empty"), "is not a story data folder; missing: pretext.bin E garde0.bin");
  testing::WriteAll(At("story.txt"), Bytes(4, 1));
  Refused(At("story.txt"), "is not a folder, a .zip or a floppy image (.img, .ima)");
  Refused(At("nowhere"), "no such folder or file");
}

}  // namespace
}  // namespace pp::launcher
