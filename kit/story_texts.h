#pragma once
// Every text of a compiled story under the name its translations give it: "common/NAME" for the
// common texts, "episodeN/NAME" for episode N's (a text's name is its own only in its file).
#include <cstddef>
#include <string>
#include <vector>

#include "kit/story_compiler.h"

namespace pp::kit {

struct StoryText {
  std::string context;
  int episode = -1;       // -1 for a common text
  std::size_t index = 0;  // in its file's texts
  const Text* bytes = nullptr;
  const NamedText* name = nullptr;
};

// In the order the story's files hold them: the common texts, then each episode's.
std::vector<StoryText> StoryTexts(const CompiledStory& story);

}  // namespace pp::kit
