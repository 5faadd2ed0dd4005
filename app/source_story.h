#pragma once
// A story played from its sources: --data naming a folder with the kit's story.toml is built in
// memory, as panelplay-kit build builds it, and played from there.
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "headless/expectations.h"
#include "headless/zone_targets.h"
#include "kit/story_names.h"
#include "platform/memory_folder.h"

namespace pp::app {

struct SourceStory {
  std::shared_ptr<const platform::MemoryFiles> files;
  kit::StoryNames names;  // the sources' names of zones, persons and states
};

// Compiles and checks the sources. The kit's diagnostic lines go to log; on an error (or a file
// that cannot be encoded) log ends with a summary line and the answer is nullopt.
std::optional<SourceStory> BuildSourceStory(const std::filesystem::path& source, std::ostream& log);

// The zones' names of every episode, for an input script's zone: steps.
std::vector<headless::ZoneNames> ZoneNamesOf(const kit::StoryNames& names);
// The states' and flags' names of every episode, for an input script's expect: steps.
std::vector<headless::StateFlagNames> StateFlagNamesOf(const kit::StoryNames& names);

}  // namespace pp::app
