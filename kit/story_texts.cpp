/*
 * Lists the compiled story's texts with their context names by walking texts and names side by
 * side, up to the shorter of the two.
 */
#include "kit/story_texts.h"

namespace pp::kit {

std::vector<StoryText> StoryTexts(const CompiledStory& story) {
  std::vector<StoryText> texts;
  const auto& common = story.story.common_texts;
  for (std::size_t t = 0; t < common.size() && t < story.names.common_texts.size(); ++t) {
    const NamedText& name = story.names.common_texts[t];
    // The entry points into the compiled story, which must outlive the list and keep its text
    // vectors unchanged meanwhile.
    texts.push_back({"common/" + name.name, -1, t, &common[t], &name});
  }
  for (std::size_t e = 0; e < story.story.episodes.size() && e < story.names.episodes.size(); ++e) {
    const auto& own = story.story.episodes[e].texts;
    const auto& names = story.names.episodes[e].texts;
    for (std::size_t t = 0; t < own.size() && t < names.size(); ++t) {
      texts.push_back({"episode" + std::to_string(e) + "/" + names[t].name, static_cast<int>(e), t,
                       &own[t], &names[t]});
    }
  }
  return texts;
}

}  // namespace pp::kit
