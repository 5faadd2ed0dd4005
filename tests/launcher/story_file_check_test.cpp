// The check of each story file's bytes before play: what the engine reads must be there, and
// nothing past it is asked for.
#include "launcher/story_file_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit/story_folder.h"

namespace pp::launcher {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A 5-byte header and then `body`.
Bytes Headed(Bytes body) {
  Bytes bytes(5, 'h');
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

// `count` texts of one character, each ended by 127.
Bytes Texts(int count) {
  Bytes bytes;
  for (int i = 0; i < count; ++i) bytes.insert(bytes.end(), {'a', 127});
  return bytes;
}

// A world file of `runs` runs of 256 zeros, then `tail`.
Bytes World(int runs, Bytes tail = {}) {
  Bytes bytes;
  for (int i = 0; i < runs; ++i) bytes.insert(bytes.end(), {0, 0});
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

TEST(StoryFileCheckTest, TheKitsStoriesAndTheDemoPass) {
  const auto minimal = kit::StoryFiles(kit::MinimalStory(3));
  ASSERT_TRUE(minimal.ok());
  for (const auto& [name, bytes] : *minimal) EXPECT_EQ(StoryFileFault(name, bytes), "") << name;
  int demo_files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PP_BINARY_DIR "/demo/data")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const Bytes bytes{std::istreambuf_iterator<char>(in), {}};
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(StoryFileFault(name, bytes), "") << name;
    ++demo_files;
  }
  EXPECT_GT(demo_files, 8);
}

TEST(StoryFileCheckTest, NamesWhatEachKindOfFileLacks) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::string fault;
  };
  // 12464 bytes of world tables: 48 runs of 256 zeros and 176 more.
  const Bytes world_rest(176, 1);
  const Bytes one_short(175, 1);
  const std::vector<Case> cases = {
      {"texte0.bin", {}, "empty, shorter than its 5-byte header"},
      {"TEXTE3.BIN", {1, 2, 3}, "3 bytes, shorter than its 5-byte header"},
      {"texte0.bin", Headed({}),
       "holds no text: none of its bytes behind the header is the end mark 127"},
      {"texte0.bin", Headed({'a', 'b'}),
       "holds no text: none of its bytes behind the header is the end mark 127"},
      {"texte0.bin", Headed(Texts(1)), ""},
      // The header's bytes are not read as text, 127 or not.
      {"texte1.bin", Bytes(5, 127),
       "holds no text: none of its bytes behind the header is the "
       "end mark 127"},
      {"pretext.bin", Headed(Texts(10)),
       "holds 10 texts ended by 127, fewer than the 11 common texts"},
      {"pretext.bin", Headed(Texts(11)), ""},
      {"image0.bin", Bytes(260),
       "260 bytes, shorter than its header and picture index (261 bytes)"},
      {"prese2.bin", Bytes(261), ""},
      {"GARDE0.BIN", Bytes(1), "1 byte, shorter than its 5-byte header"},
      {"music0.bin", Headed({}), "holds no tune behind its 5-byte header"},
      {"music1.bin", Headed({0xFF}), ""},
      {"str0.dat", {}, "empty, where the world tables belong"},
      {"str0.dat", World(48, one_short),
       "271 bytes that unpack to 12463, fewer than the 12464 bytes of the world tables"},
      {"str0.dat", World(48, world_rest), ""},
      // A 0 that ends the file stands for one zero.
      {"str2.dat",
       World(48,
             [&] {
               Bytes tail = one_short;
               tail.push_back(0);
               return tail;
             }()),
       ""},
      {"str1.dat", World(49), ""},
      {"E", Bytes(63), "63 bytes, shorter than the 64 bytes of a colour file"},
      {"h", Bytes(64), ""},
      // More than the engine reads is no fault.
      {"T", Bytes(500), ""},
      {"readme.txt", {}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StoryFileFault(c.name, c.bytes), c.fault) << c.name << " of " << c.bytes.size();
  }
}

TEST(StoryFileCheckTest, ReadsNoMoreThanTheEngineDoes) {
  EXPECT_EQ(StoryFileReadBytes("pretext.bin"), 2005u);
  EXPECT_EQ(StoryFileReadBytes("texte4.bin"), 6005u);
  EXPECT_EQ(StoryFileReadBytes("image0.bin"), 33005u);
  EXPECT_EQ(StoryFileReadBytes("music0.bin"), 805u);
  EXPECT_EQ(StoryFileReadBytes("STR6.DAT"), 2000u);
  EXPECT_EQ(StoryFileReadBytes("C"), 64u);
  EXPECT_EQ(StoryFileReadBytes("skar0"), 0u);
}

}  // namespace
}  // namespace pp::launcher
