#pragma once
// A whole story data folder built from in-memory tables: the common files (pretext.bin,
// garde0.bin, the colour files E C A T H, the name file when the story has a name) and per
// episode N prese<N>.bin, texte<N>.bin,
// image<N>.bin, music<N>.bin and str<N>.dat.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kit/colour_file.h"
#include "kit/picture.h"
#include "kit/result.h"
#include "kit/text_file.h"
#include "kit/world_file.h"

namespace pp::kit {

inline constexpr int kMaxEpisodes = 10;

struct EpisodeFiles {
  World world;
  std::vector<Text> texts;  // texts 12 on
  // Picture 1 is the 40 x 144 picture-window background; picture 2 goes at the top left of the
  // text window.
  std::map<int, Picture> presentation;
  std::map<int, Picture> pictures;  // the game bank
  std::vector<std::uint8_t> tune;   // byte code
};

struct StoryFolder {
  // The story's own name (see story_name.h), written as name.txt beside the data files; empty
  // for none.
  std::string name;
  // zones.txt (see zone_names_file.h), written beside the data files as it is; empty for none.
  std::string zone_names;
  std::vector<Text> common_texts;  // texts 1 to 11
  Picture title;                   // 40 x 200, alone in garde0.bin
  std::map<char, ColourFile> colour_files;
  std::vector<EpisodeFiles> episodes;  // by episode number
};

// A story of episode_count episodes (1 to 10) in which every file exists: common text n shows
// "COMMON n" and episode text 12 "EPISODE N" in the text window, colour files map each colour to
// itself, presentation pictures and game picture 1 are solid, the world tables are zero and each
// tune is a rest then the restart code. Tests change what they need.
StoryFolder MinimalStory(int episode_count);

// File name to bytes. Fails with the first file that cannot be encoded, or when an episode's
// texts and the common texts together pass the engine's 8000-byte text store.
Result<std::map<std::string, std::vector<std::uint8_t>>> StoryFiles(const StoryFolder& story);
// Writes StoryFiles into folder, which must exist.
Status WriteStoryFolder(const StoryFolder& story, const std::filesystem::path& folder);
// The same, each file new (see CreateFileBytes): for a folder made for them.
Status CreateStoryFiles(const StoryFolder& story, const std::filesystem::path& folder);

}  // namespace pp::kit
