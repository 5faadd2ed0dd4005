#pragma once
// A story's translations: SRC/po/LL.po, one per language, each a PO file of the story's texts
// (texts_template.h). Each is read against the compiled story and checked as the story is: the
// glyphs and markup of every translated text, the layout and the size limits, the findings
// placed at the PO file's lines. A text the file does not translate, translates only as a guess
// (fuzzy) or translates from an older original is shown in the original, with a warning.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kit/finding.h"
#include "kit/result.h"
#include "kit/story_compiler.h"
#include "kit/translation.h"

namespace pp::kit {

// Whether a PO file's name (without .po) names a language: "fr", "pt_BR", "ast".
bool IsLanguageName(const std::string& name);

// Every po/*.po of the source folder, by name. A translated text that does not fit its window
// (or would not otherwise be drawn as the original is) is an error; what story.toml accepts it
// accepts in every language. A PO file that cannot be read is an error finding of its own.
std::vector<Translation> TranslateStory(const std::filesystem::path& source,
                                        const CompiledStory& story);

// The errors and warnings of every translation, in order.
std::vector<Finding> TranslationFindings(const std::vector<Translation>& translations);

// The translation's text files (pretext.bin and texte<N>.bin), name to bytes; the pictures and
// tables are the original's.
Result<std::map<std::string, std::vector<std::uint8_t>>> TranslationFiles(
    const Translation& translation);

}  // namespace pp::kit
