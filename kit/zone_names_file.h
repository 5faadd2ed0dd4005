#pragma once
// The names a story's source gives its object zones, as the kit writes them beside the data
// files (zones.txt) for a front end that names its buttons by what they look at: a comment line,
// then one line per named zone, "EPISODE ZONE NAME". The made-up names of unnamed zones
// (object7) are left out, and so is a name that is not one printable line.
#include <cstddef>
#include <string>
#include <string_view>

#include "kit/story_names.h"

namespace pp::kit {

// Past this a data folder's zones.txt is not read.
inline constexpr std::size_t kMaxZoneNamesFileBytes = 64 * 1024;

// The file's text; empty when no episode names any object zone.
std::string ZoneNamesFile(const StoryNames& names);

// The name the file gives object zone `zone` of `episode`, when it is one a source can name it
// by again (letters, digits, '-' and '_', not a made-up objectN, no other zone of the episode
// named the same); empty otherwise.
std::string SourceZoneName(std::string_view file, int episode, int zone);

}  // namespace pp::kit
