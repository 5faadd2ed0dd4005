// Which story a data folder holds: its own name when its build carries one, else what the
// engine reads of its files; never the folder's name or place.
#include "launcher/story_identity.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "kit/story_folder.h"
#include "platform/memory_folder.h"
#include "platform/real_folder.h"
#include "support/temp_folders.h"

namespace pp::launcher {
namespace {

platform::MemoryFiles FilesOf(const kit::StoryFolder& story) {
  const auto files = kit::StoryFiles(story);
  EXPECT_TRUE(files.ok());
  return {files->begin(), files->end()};
}

StoryIdentity Of(platform::MemoryFiles files) {
  platform::MemoryFolder folder(std::move(files));
  return IdentifyStory(folder);
}

TEST(StoryIdentityTest, AStoryWithoutANameIsKnownByWhatTheEngineReads) {
  const platform::MemoryFiles one = FilesOf(kit::MinimalStory(2));
  const StoryIdentity identity = Of(one);
  EXPECT_EQ(identity.name, "");
  ASSERT_EQ(identity.save_folder.size(), 6u + 16u);
  EXPECT_EQ(identity.save_folder.rfind("story-", 0), 0u);

  // The same files under the names a floppy gives them, in a real folder anywhere, with files
  // beside them and bytes past what the engine reads: the same story.
  platform::MemoryFiles upper;
  for (const auto& [name, bytes] : one) {
    std::string dos = name;
    for (char& c : dos) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    upper[dos] = bytes;
  }
  EXPECT_EQ(Of(upper).save_folder, identity.save_folder);
  platform::MemoryFiles more = one;
  more["readme.txt"] = {1, 2, 3};
  more["E"].resize(200, 7);
  EXPECT_EQ(Of(more).save_folder, identity.save_folder);
  testing::TempFolders folders("pp-story-identity");
  for (const auto& [name, bytes] : one) ASSERT_TRUE(folders.Write(name, bytes));
  platform::RealFolder real(folders.data());
  EXPECT_EQ(IdentifyStory(real).save_folder, identity.save_folder);

  // Another story: a text changed, an episode more, a colour changed.
  kit::StoryFolder changed = kit::MinimalStory(2);
  changed.episodes[1].texts[0].push_back('!');
  EXPECT_NE(Of(FilesOf(changed)).save_folder, identity.save_folder);
  EXPECT_NE(Of(FilesOf(kit::MinimalStory(3))).save_folder, identity.save_folder);
  platform::MemoryFiles recoloured = one;
  recoloured["C"][3] ^= 1;
  EXPECT_NE(Of(recoloured).save_folder, identity.save_folder);
}

TEST(StoryIdentityTest, AStoryWithANameIsKnownByItWhateverItsFiles) {
  kit::StoryFolder story = kit::MinimalStory(1);
  story.name = "The Tide Clock";
  const StoryIdentity identity = Of(FilesOf(story));
  EXPECT_EQ(identity.name, "The Tide Clock");
  EXPECT_EQ(identity.save_folder, "The Tide Clock");
  // Rebuilt with other contents under the same name: the same story.
  kit::StoryFolder rebuilt = kit::MinimalStory(3);
  rebuilt.name = story.name;
  EXPECT_EQ(Of(FilesOf(rebuilt)).save_folder, "The Tide Clock");
  EXPECT_EQ(DisplayName(identity, "data"), "The Tide Clock");
  EXPECT_EQ(DisplayName(Of(FilesOf(kit::MinimalStory(1))), "data"), "data");

  // Names that a file name cannot hold as they are keep apart from each other and from the
  // plain name they are made into.
  const auto folder_of = [](const std::string& name) {
    platform::MemoryFiles files = FilesOf(kit::MinimalStory(1));
    files["name.txt"].assign(name.begin(), name.end());
    return Of(files).save_folder;
  };
  const std::string slash = folder_of("a/b\n");
  const std::string colon = folder_of("a:b");
  EXPECT_EQ(slash.rfind("a_b-", 0), 0u) << slash;
  EXPECT_EQ(slash.size(), 4u + 8u);
  EXPECT_NE(slash, colon);
  EXPECT_EQ(folder_of("a_b"), "a_b");
  EXPECT_EQ(folder_of("..").rfind("..-", 0), 0u);
  EXPECT_EQ(folder_of("caf\xC3\xA9").rfind("caf__-", 0), 0u);
  // No name in it: two lines, a control byte, too long, empty. The story's files decide.
  const std::string unnamed = Of(FilesOf(kit::MinimalStory(1))).save_folder;
  for (const std::string& not_a_name :
       {std::string("a\nb\n"), std::string("\x1B[2J"), std::string(65, 'n'), std::string("\n"),
        std::string(" padded ")}) {
    EXPECT_EQ(folder_of(not_a_name).rfind("story-", 0), 0u) << not_a_name;
  }
  EXPECT_NE(unnamed, "");
}

}  // namespace
}  // namespace pp::launcher
