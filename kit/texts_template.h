#pragma once
// The PO template of a story's texts (panelplay-kit texts export): one entry per text, its
// context the text's name (story_texts.h), its reference the text's header line, its original the
// text's markup, and for the translator the room the text has on the screen (text_room.h).
// Translations made from it live in the story's po/LL.po (story_translation.h).
#include <string>
#include <string_view>

#include "kit/story_compiler.h"

namespace pp::kit {

// How every template begins, so that a file can be told for one.
inline constexpr char kTemplateStart[] = "# The texts of ";

// `project` names the story in the header (Project-Id-Version).
std::string TextsTemplate(const CompiledStory& story, std::string_view project);

}  // namespace pp::kit
