#pragma once
// A story played from its sources: --data naming a folder with the kit's story.toml is built in
// memory, as panelplay-kit build builds it, and played from there.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "kit/story_names.h"
#include "platform/memory_folder.h"

namespace pp::launcher {

struct SourceStory {
  std::shared_ptr<const platform::MemoryFiles> files;
  kit::StoryNames names;  // the sources' names of zones, persons and states
  // Language to the text files of the sources' po/LL.po.
  std::map<std::string, std::shared_ptr<const platform::MemoryFiles>> translations;
};

// Compiles and checks the sources. The kit's diagnostic lines go to log; on an error (or a file
// that cannot be encoded) log ends with a summary line and the answer is nullopt.
std::optional<SourceStory> BuildSourceStory(const std::filesystem::path& source, std::ostream& log);

}  // namespace pp::launcher
