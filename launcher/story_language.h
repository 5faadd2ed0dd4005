#pragma once
// The story in the player's language: with --language LL the launcher plays the story's
// translation into LL where the story has one (its text files in the folder LL/ beside the data
// files, as panelplay-kit build writes it, or built from the sources' po/LL.po), and the original
// otherwise; one line says which.
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/run_plan.h"
#include "launcher/source_story.h"
#include "platform/folder.h"

namespace pp::launcher {

// The translations a language asks for, best first: "fr_FR.UTF-8" is fr_FR, then fr; "pt-BR" is
// pt_BR, then pt; a list "de:fr" (as LANGUAGE gives one) each of its languages in turn.
std::vector<std::string> LanguageCandidates(std::string_view language);

// The story built from its sources, in its translation into `language` where it has one (as
// --watch rebuilds it), else as it stands.
std::unique_ptr<platform::Folder> SourceStoryFolder(const SourceStory& story,
                                                    std::string_view language);

// With plan.options.language set, points the machine's data folder at the translation the
// story has for it, if any; says on log what is played. False, after a message, when the
// translation's files are not what the engine reads (as the story's own are checked).
bool PickStoryLanguage(RunPlan& plan, std::ostream& log);

}  // namespace pp::launcher
