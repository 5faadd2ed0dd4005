#pragma once
// What a story says in story.toml about the checker's warnings: `last_episode = N`, the episode a
// story that ends early ends after on purpose, and `accept = ["unused-text", ...]`, warnings it
// accepts by name. The checker holds the story to the first and leaves the others out.
#include "kit/diagnostics.h"
#include "kit/source_fields.h"
#include "kit/story_names.h"

namespace pp::kit {

// Reads both keys of story.toml into names, each fault into errors.
void ReadAcknowledged(const toml::table& story_toml, const Where& where, StoryNames& names,
                      ErrorList& errors);

}  // namespace pp::kit
