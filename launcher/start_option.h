#pragma once
// --start EPISODE[:STATE] and --flag NAME: where an author starts play. Names are the sources'
// (a state, a flag) when the story is played from its sources; numbers serve for any story.
#include <optional>
#include <string>
#include <vector>

#include "frame/entry.h"
#include "kit/story_names.h"
#include "platform/folder.h"

namespace pp::launcher {

// The start point, or nullopt with *error saying what is wrong. names may be null (a story
// played from data): then STATE and each flag must be numbers.
std::optional<StartPoint> ParseStartPoint(const std::string& start,
                                          const std::vector<std::string>& flags,
                                          const kit::StoryNames* names, std::string* error);

// Whether every file of the episode is in the story's data folder and opens for reading.
bool EpisodeInData(platform::Folder& data, int episode);

}  // namespace pp::launcher
