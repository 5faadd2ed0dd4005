#pragma once
// A story with errors still previewable episode by episode: one episode compiled on its own,
// with the story's common files, the folders before it standing in as copies of it so that its
// number stays the same.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kit/story_compiler.h"

namespace pp::kit::tool {

// The numbers of the episodeN folders the source folder holds, in order.
std::vector<int> EpisodeFolders(const std::filesystem::path& source);

// The story of episode `episode` alone, or nullopt with *error holding the compiler's lines.
std::optional<CompiledStory> CompileEpisodeAlone(const std::filesystem::path& source, int episode,
                                                 std::string* error);

}  // namespace pp::kit::tool
