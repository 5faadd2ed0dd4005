/*
 * Builds a story from its source folder into in-memory files. The sources are compiled and
 * checked, the story is encoded to named files, and each translation is encoded to a set of its
 * own, keyed by language. A failure in the first two steps ends the build with nullopt, while a
 * failed translation costs only its language.
 */
#include "launcher/source_story.h"

#include "kit/story_build.h"
#include "kit/story_folder.h"
#include "kit/story_translation.h"

namespace pp::launcher {

std::optional<SourceStory> BuildSourceStory(const std::filesystem::path& source,
                                            std::ostream& log) {
  auto compiled = kit::CompileAndCheck(source, {}, false, log);
  if (!compiled) {
    log << "panelplay: " << source.string() << ": " << compiled.error() << "\n";
    return std::nullopt;
  }
  auto files = kit::StoryFiles(compiled->story);
  if (!files) {
    log << "panelplay: " << source.string() << ": " << files.error() << "\n";
    return std::nullopt;
  }
  auto memory = std::make_shared<platform::MemoryFiles>();
  // The bytes are moved, not copied, so the encoded set is spent after this loop.
  for (auto& [name, bytes] : *files) (*memory)[name] = std::move(bytes);
  SourceStory story{std::move(memory), std::move(compiled->names), {}};
  for (const kit::Translation& translation : compiled->translations) {
    auto texts = kit::TranslationFiles(translation);
    if (!texts) continue;  // unreadable, and said so among the findings
    auto translated = std::make_shared<platform::MemoryFiles>();
    for (auto& [name, bytes] : *texts) (*translated)[name] = std::move(bytes);
    story.translations[translation.language] = std::move(translated);
  }
  return story;
}

}  // namespace pp::launcher
