#pragma once
// Reads a whole story data folder back into its tables, texts, pictures and tunes, as far as the
// engine reads each file.
#include <filesystem>

#include "kit/result.h"
#include "kit/story_folder.h"

namespace pp::kit {

// The episodes are those with a world file, from str0.dat on without a gap. Fails with the name
// of the first file that is missing or cannot be read. Only the pictures the engine can reach
// are kept: of a presentation bank the picture at the start of its data area (1) and picture 2,
// of the title bank the picture at the start of its data area.
Result<StoryFolder> ReadStoryData(const std::filesystem::path& folder);

// True when the folder holds a story's data files rather than its sources.
bool IsDataFolder(const std::filesystem::path& folder);

}  // namespace pp::kit
