#pragma once
// One translation of a story's texts, as the kit reads it from the story's po/LL.po and writes
// it beside the story's data, in the folder LL/ (story_translation.h).
#include <string>
#include <vector>

#include "kit/finding.h"
#include "kit/story_folder.h"
#include "kit/story_names.h"

namespace pp::kit {

// The sources' folder of translations.
inline constexpr const char* kTranslationFolder = "po";

struct Translation {
  std::string language;  // "fr" for po/fr.po, and the data folder's fr/
  std::string file;      // "po/fr.po"
  StoryFolder story;     // the story with its texts translated; no episodes when unreadable
  StoryNames names;      // the translated texts placed in the PO file
  // What is new in this language, each message starting with the language ("fr: ...").
  std::vector<Finding> findings;
};

}  // namespace pp::kit
