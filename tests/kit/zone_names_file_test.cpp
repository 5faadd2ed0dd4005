// zones.txt: the object zones' source names beside the built data, kept through a read and an
// unpack, and read back only where a source could name the zone so again.
#include <gtest/gtest.h>

#include "kit/story_compiler.h"
#include "kit/story_reader.h"
#include "kit/story_unpacker.h"
#include "kit/zone_names_file.h"
#include "kit_tool_fixture.h"

namespace pp::kit {
namespace {

using testing::AppendText;
using testing::ReadText;
using testing::ScratchFolder;
namespace fs = std::filesystem;

std::string FileText(const std::map<std::string, std::vector<std::uint8_t>>& files,
                     const std::string& name) {
  const auto it = files.find(name);
  return it == files.end() ? "<none>" : std::string(it->second.begin(), it->second.end());
}

// The example names its lamp; a second object left unnamed gets no line, and the names survive
// data -> sources -> data, the flags that name the zone too.
TEST(ZoneNamesFile, TheSourcesNamesGoBesideTheDataAndComeBackOnUnpack) {
  ScratchFolder scratch;
  const fs::path src = scratch.CopyExample();
  AppendText(src / "episode0" / "episode.toml", "\n[[object]]\nrect = [0, 0, 7, 7]\n");
  auto compiled = CompileStory(src);
  ASSERT_TRUE(compiled) << compiled.error();
  auto files = StoryFiles(compiled->story);
  ASSERT_TRUE(files) << files.error();
  const std::string text = FileText(*files, "zones.txt");
  EXPECT_EQ(text.substr(text.find('\n') + 1), "0 7 lamp\n");
  fs::create_directories(scratch.root() / "data");
  ASSERT_TRUE(WriteStoryFolder(compiled->story, scratch.root() / "data"));
  auto data = ReadStoryData(scratch.root() / "data");
  ASSERT_TRUE(data) << data.error();
  EXPECT_EQ(data->zone_names, text);
  ASSERT_TRUE(UnpackStory(*data, scratch.root() / "unpacked"));
  const std::string episode = ReadText(scratch.root() / "unpacked" / "episode0" / "episode.toml");
  EXPECT_NE(episode.find("name = \"lamp\""), std::string::npos) << episode;
  auto again = CompileStory(scratch.root() / "unpacked");
  ASSERT_TRUE(again) << again.error();
  auto again_files = StoryFiles(again->story);
  ASSERT_TRUE(again_files);
  EXPECT_EQ(*again_files, *files);
}

TEST(ZoneNamesFile, ReadsBackOnlyNamesASourceCanGive) {
  const std::string file =
      "# comment\n0 7 clock\n0 8 post-office\n1 7 two words\n1 8 object9\n2 7 same\n2 8 same\n"
      "3 7 first\n3 7 second\n4 x broken\n5 7\n";
  const struct {
    int episode;
    int zone;
    std::string name;
  } cases[] = {
      {0, 7, "clock"}, {0, 8, "post-office"},
      {1, 7, ""},                   // not a source name
      {1, 8, ""},                   // the kit's made-up name
      {2, 7, ""},      {2, 8, ""},  // two zones of one name
      {3, 7, ""},                   // one zone named twice
      {4, 7, ""},      {5, 7, ""},
      {0, 9, ""},      {6, 7, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SourceZoneName(file, c.episode, c.zone), c.name) << c.episode << " " << c.zone;
  }
}

TEST(ZoneNamesFile, NoNamedObjectNoFile) {
  StoryNames names;
  names.episodes.resize(2);
  for (auto& e : names.episodes) {
    for (int z = 0; z < kZoneCount; ++z) e.zones[z].name = "object" + std::to_string(z);
  }
  EXPECT_EQ(ZoneNamesFile(names), "");
  names.episodes[1].zones[9].name = "bad\nname";
  EXPECT_EQ(ZoneNamesFile(names), "");
  names.episodes[1].zones[10].name = "quay";
  const std::string text = ZoneNamesFile(names);
  EXPECT_EQ(text.substr(text.find('\n') + 1), "1 10 quay\n");
}

}  // namespace
}  // namespace pp::kit
