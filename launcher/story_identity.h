#pragma once
// Which story a data folder holds, whatever the folder is called or wherever it lies: the name
// its kit build carries (name.txt, from story.toml's `name`), or else a digest of what the engine
// reads of its files. Two stories in folders of the same name are two stories; one story moved,
// renamed, zipped or put on a floppy image is still the one story, and a story rebuilt under the
// same name keeps it. The save folder is named by it.
#include <string>

#include "platform/folder.h"

namespace pp::launcher {

struct StoryIdentity {
  // The story's own name, empty when it carries none.
  std::string name;
  // The name of its save folder, a plain file name: the name made safe (with a digest of the
  // name when that changed it), or "story-" and the digest of the story's files.
  std::string save_folder;
};

// The story in `data`.
StoryIdentity IdentifyStory(platform::Folder& data);

// The name to show for the story (the window's title, the start line): its own name, or
// `fallback` (its folder's name) when it carries none.
inline std::string DisplayName(const StoryIdentity& identity, const std::string& fallback) {
  return identity.name.empty() ? fallback : identity.name;
}

}  // namespace pp::launcher
