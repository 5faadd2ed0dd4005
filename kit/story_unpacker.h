#pragma once
// The unpacker: any story's data back into the source form that the compiler reads, with
// made-up names (person3, state14, text7, picture21) and raw numbers where the data holds
// something no name stands for, so that building the sources gives data files that decode to
// the same tables, texts, pictures and tunes.
#include <filesystem>

#include "kit/result.h"
#include "kit/story_folder.h"

namespace pp::kit {

// Writes the sources into folder (created when missing). Pictures are written as paletted PNGs
// of their colour numbers (shown in their EGA mixes), and what the EGA shows of each goes to
// folder/preview/.
Status UnpackStory(const StoryFolder& story, const std::filesystem::path& folder);

}  // namespace pp::kit
