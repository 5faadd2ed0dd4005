/*
 * Builds floppy images, then checks that the FAT12 reader lists folders, returns files whole and
 * refuses damage with a message giving the reason. The fixture fills one 720 KB disk and keeps its
 * bytes; the damage tests patch a fresh copy of them for each case. Opening checks the size and
 * layout, while listing and reading follow the cluster chains, so a broken chain still opens and
 * fails only later. Entries come from List, where a null folder means the root, and are passed
 * back to List or Read.
 */
#include "platform/fat12_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/floppy_image.h"
#include "support/temp_folders.h"

namespace pp::platform {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Bytes that differ from cluster to cluster, so a cluster read twice or skipped shows.
Bytes Pattern(std::size_t n, std::uint8_t seed) {
  Bytes b(n);
  // The i / 1024 term is what tells clusters apart: 7 * 1024 is a multiple of 256, so without it
  // every 1024-byte cluster would be the same. With seed 3, byte 0 is 3 and byte 1024 is 4.
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + i / 1024 + seed);
  return b;
}

// The match is exact, letter case included. Callers that dereference the result directly rely on
// the name being there.
std::optional<FatEntry> Find(const std::vector<FatEntry>& entries, const std::string& name) {
  const auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const FatEntry& e) { return e.name == name; });
  if (it == entries.end()) return std::nullopt;
  return *it;
}

// A 720 KB disk made by mtools: README.TXT in the root, STORY/ holding a three-cluster file and
// an empty one.
class Fat12ImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    image_ = folders_.root / "disk.img";
    // 2500 bytes fill two 1024-byte clusters and 452 bytes of a third, so reading must follow the
    // chain and then stop inside the last cluster.
    big_ = Pattern(2500, 3);
    testing::WriteAll(folders_.data() / "big.bin", big_);
    testing::WriteAll(folders_.data() / "empty.dat", {});
    testing::WriteAll(folders_.data() / "readme.txt", Pattern(10, 1));
    ASSERT_TRUE(testing::FormatFloppy(image_, 720)) << "mtools is needed";
    // The folder must exist before files are copied into it, and the image is read into memory
    // only after the last copy.
    ASSERT_TRUE(testing::MakeFloppyFolder(image_, "STORY"));
    ASSERT_TRUE(testing::CopyToFloppy(image_, folders_.data() / "readme.txt", "README.TXT"));
    ASSERT_TRUE(testing::CopyToFloppy(image_, folders_.data() / "big.bin", "STORY/BIG.BIN"));
    ASSERT_TRUE(testing::CopyToFloppy(image_, folders_.data() / "empty.dat", "STORY/EMPTY.DAT"));
    bytes_ = testing::ReadAll(image_);
  }

  testing::TempFolders folders_{"pp-fat12"};
  fs::path image_;
  Bytes big_;
  Bytes bytes_;
};

TEST_F(Fat12ImageTest, ListsTheFoldersAndReadsEachFileWhole) {
  ASSERT_EQ(bytes_.size(), 737280u);
  std::string error;
  const auto image = Fat12Image::Open(bytes_, &error);
  ASSERT_TRUE(image.has_value()) << error;

  std::vector<FatEntry> root;
  ASSERT_TRUE(image->List(nullptr, &root, &error)) << error;
  ASSERT_EQ(root.size(), 2u);
  const auto story = Find(root, "STORY");
  ASSERT_TRUE(story.has_value());
  EXPECT_TRUE(story->directory);
  const auto readme = Find(root, "README.TXT");
  ASSERT_TRUE(readme.has_value());
  EXPECT_FALSE(readme->directory);

  std::vector<FatEntry> inside;
  ASSERT_TRUE(image->List(&*story, &inside, &error)) << error;
  ASSERT_EQ(inside.size(), 2u) << "without . and ..";
  Bytes contents;
  ASSERT_TRUE(image->Read(*Find(inside, "BIG.BIN"), &contents, &error)) << error;
  EXPECT_EQ(contents, big_);
  // contents still holds the 2500 bytes of the previous file, so this also shows that Read
  // replaces what was there.
  ASSERT_TRUE(image->Read(*Find(inside, "EMPTY.DAT"), &contents, &error)) << error;
  EXPECT_TRUE(contents.empty());
  ASSERT_TRUE(image->Read(*readme, &contents, &error)) << error;
  EXPECT_EQ(contents, Pattern(10, 1));
}

TEST_F(Fat12ImageTest, EverySizeOfFloppyOpens) {
  for (int kb : {360, 720, 1200, 1440}) {
    SCOPED_TRACE(kb);
    ASSERT_TRUE(testing::FormatFloppy(image_, kb));
    std::string error;
    const auto image = Fat12Image::Open(testing::ReadAll(image_), &error);
    ASSERT_TRUE(image.has_value()) << error;
    std::vector<FatEntry> root;
    EXPECT_TRUE(image->List(nullptr, &root, &error));
    EXPECT_TRUE(root.empty());
  }
}

TEST_F(Fat12ImageTest, ImagesThatAreNoFloppyAreRefusedWithTheReason) {
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    const char* message;
  };
  const Case cases[] = {
      {"truncated", [](Bytes& b) { b.resize(b.size() / 2); }, "truncated: 368640 bytes of"},
      {"less than a sector", [](Bytes& b) { b.resize(100); }, "less than a sector"},
      {"zeroed boot sector", [](Bytes& b) { std::fill_n(b.begin(), 512, 0); }, "no FAT12"},
      {"a hard disk's size",
       [](Bytes& b) {
         // Bytes 19 and 20 are the 16-bit sector count; zero there hands over to the 32-bit count
         // at byte 32. A 1 in byte 34 stands for 65536 sectors, or 32 MB at 512 bytes each.
         b[19] = 0;
         b[20] = 0;
         b[32] = 0;
         b[34] = 1;
       },
       "360 KB to 1.44 MB"},
      {"too many clusters for its FAT",
       [](Bytes& b) {
         // Bytes 22 and 23 give the sectors per FAT. One sector holds 341 entries of 12 bits, too
         // few for the roughly 700 clusters of this disk.
         b[22] = 1;
         b[23] = 0;
       },
       "clusters for"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = bytes_;
    c.damage(bytes);
    std::string error;
    EXPECT_FALSE(Fat12Image::Open(bytes, &error).has_value());
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST_F(Fat12ImageTest, ADamagedChainIsReportedNeverFollowed) {
  std::string error;
  std::vector<FatEntry> root;
  ASSERT_TRUE(Fat12Image::Open(bytes_, &error)->List(nullptr, &root, &error));
  const FatEntry story = *Find(root, "STORY");
  std::vector<FatEntry> inside;
  ASSERT_TRUE(Fat12Image::Open(bytes_, &error)->List(&story, &inside, &error));
  const FatEntry big = *Find(inside, "BIG.BIN");
  // The cases below take first + 1 as the file's second cluster, which relies on the file having
  // been laid out in consecutive clusters.
  const auto first = big.first_cluster;

  struct Case {
    const char* what;
    std::uint16_t cluster;
    std::uint16_t value;
    const char* message;
  };
  // Each case rewrites one FAT entry. 0xFF7 marks a bad cluster, and 0xFFF ends a chain: placed on
  // the first cluster, it leaves 1024 of the 2500 bytes reachable. 0xFF0 is 4080, far beyond the
  // last cluster of this disk.
  const Case cases[] = {
      {"a loop back to the first cluster", static_cast<std::uint16_t>(first + 1), first,
       "loops back to cluster"},
      {"a cluster pointing at itself", first, first, "loops back to cluster"},
      {"a chain leaving the disk", first, 0xFF0, "outside the disk"},
      {"a free cluster inside the chain", static_cast<std::uint16_t>(first + 1), 0,
       "reaches a free cluster"},
      {"a bad cluster", first, 0xFF7, "marked bad"},
      {"a chain ending before the file", first, 0xFFF, "ends before its 2500 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = bytes_;
    testing::SetFatEntry(bytes, c.cluster, c.value);
    // The image must still open, since the damage lies in one chain and not in the layout.
    const auto image = Fat12Image::Open(bytes, &error);
    ASSERT_TRUE(image.has_value()) << error;
    Bytes contents;
    EXPECT_FALSE(image->Read(big, &contents, &error));
    EXPECT_NE(error.find("BIG.BIN is damaged: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  // A folder whose own chain loops is refused as well.
  Bytes bytes = bytes_;
  // Pointing the folder's only known cluster at itself would make a listing without loop detection
  // run forever.
  testing::SetFatEntry(bytes, story.first_cluster, story.first_cluster);
  EXPECT_FALSE(Fat12Image::Open(bytes, &error)->List(&story, &inside, &error));
  EXPECT_NE(error.find("the folder STORY is damaged"), std::string::npos) << error;
}

}  // namespace
}  // namespace pp::platform
