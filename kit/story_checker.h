#pragma once
// The story checker: the faults a player would meet, found in the tables before play.
#include <string>
#include <vector>

#include "kit/finding.h"
#include "kit/story_folder.h"
#include "kit/story_names.h"

namespace pp::kit {

// The checker's warnings by name.
inline constexpr const char* kWarningKinds[] = {
    "short-story",      "episodes-after-6",    "unreached-state",       "unused-flag",
    "unused-text",      "unused-picture",      "endless-talk",          "text-layout",
    "choice-over-text", "colours-off-the-set", "portrait-over-buttons", "invisible-text",
    "low-contrast",     "picture-contrast",    "untranslated-text",     "stray-translation",
    "mixed-after-load",
};

// Errors: references out of range, states whose conditions or choices whose conditions can never
// hold, zones off the screen, unreachable or hidden behind earlier zones, an episode with no way
// to a step of 99 (or, in episode 6, to the final picture), pictures that do not fit where they
// are drawn. Warnings: states no person reaches, flags set but never tested, texts and pictures
// never used. What story.toml acknowledges (names.last_episode, names.accepted_warnings) is held
// to and not reported.
std::vector<Finding> CheckStory(const StoryFolder& story, const StoryNames& names);

}  // namespace pp::kit
