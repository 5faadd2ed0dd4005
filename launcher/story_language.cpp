/*
 * Finds the translation that best fits the language asked for and lays it over the story. A
 * language string becomes a list of candidates, and the first one the story has a translation for
 * is taken. PickStoryLanguage works with makers, functions that build a fresh folder at each call,
 * and stores the combined maker in the plan; SourceStoryFolder builds one folder directly from a
 * story's memory files.
 */
#include "launcher/story_language.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include "command_line/printable.h"
#include "demo/demo_files.h"
#include "format/file_names.h"
#include "launcher/episode_files.h"
#include "launcher/translated_folder.h"
#include "platform/memory_folder.h"
#include "platform/real_folder.h"
#include "words/translate.h"

namespace pp::launcher {
namespace {

namespace fs = std::filesystem;

using FolderMaker = std::function<std::unique_ptr<platform::Folder>()>;
using MemoryTranslations = std::map<std::string, std::shared_ptr<const platform::MemoryFiles>>;

// The story's translations that are in memory: the built-in demo's, the sources' or a zip's.
MemoryTranslations InMemory(const RunPlan& plan) {
  if (plan.options.data_dir.empty()) return demo::DemoTranslations();
  if (plan.sources) return plan.sources->translations;
  return plan.source.translations;
}

// What makes the translation's folder, or nothing when the story has none into `language`.
FolderMaker TranslationOf(const RunPlan& plan, const MemoryTranslations& memory,
                          const std::string& language) {
  if (const auto it = memory.find(language); it != memory.end()) {
    // The maker holds its own share of the files, because the map they came from ends with
    // PickStoryLanguage.
    return [files = it->second] { return std::make_unique<platform::MemoryFolder>(files); };
  }
  // Stories from sources, or without a folder on disk, have their translations in memory only, so
  // there is nowhere else to look.
  if (plan.sources || plan.source.data_dir.empty()) return {};
  const fs::path folder = plan.source.data_dir / language;
  std::error_code ec;
  // The common text file alone marks a folder as a translation; whether the rest is usable is
  // checked later, in PickStoryLanguage.
  if (!fs::is_regular_file(folder / kCommonTextName, ec)) return {};
  return [folder] { return std::make_unique<platform::RealFolder>(folder); };
}

}  // namespace

std::vector<std::string> LanguageCandidates(std::string_view language) {
  std::vector<std::string> out;
  const auto add = [&out](const std::string& name) {
    if (!name.empty() && std::find(out.begin(), out.end(), name) == out.end()) {
      out.push_back(name);
    }
  };
  while (!language.empty()) {
    // Both uses of min keep the last item, which has no colon behind it, within the string.
    const std::size_t colon = std::min(language.find(':'), language.size());
    std::string name(language.substr(0, colon));
    language.remove_prefix(std::min(colon + 1, language.size()));
    // The encoding and the modifier name no language: fr_FR.UTF-8, ca_ES@valencia.
    name = name.substr(0, name.find_first_of(".@"));
    std::replace(name.begin(), name.end(), '-', '_');
    add(name);
    // The bare language follows its regional form: "fr_FR.UTF-8:fr:de" gives fr_FR, fr, de, the
    // second fr being dropped by add. A name without '_' is offered twice and kept once.
    add(name.substr(0, name.find('_')));
  }
  return out;
}

std::unique_ptr<platform::Folder> SourceStoryFolder(const SourceStory& story,
                                                    std::string_view language) {
  auto original = std::make_unique<platform::MemoryFolder>(story.files);
  for (const std::string& candidate : LanguageCandidates(language)) {
    if (const auto it = story.translations.find(candidate); it != story.translations.end()) {
      return std::make_unique<TranslatedFolder>(
          std::move(original), std::make_unique<platform::MemoryFolder>(it->second));
    }
  }
  return original;
}

bool PickStoryLanguage(RunPlan& plan, std::ostream& log) {
  const std::string& asked = plan.options.language;
  if (asked.empty()) return true;
  const MemoryTranslations memory = InMemory(plan);
  for (const std::string& language : LanguageCandidates(asked)) {
    FolderMaker translation = TranslationOf(plan, memory, language);
    if (!translation) continue;
    const platform::MachineConfig& config = plan.machine;
    // The maker is copied, not referred to, since config is plan.machine itself and its
    // data_folder is replaced below.
    FolderMaker story = config.data_folder;
    if (!story && config.data_files) {
      story = [files = config.data_files] {
        return std::make_unique<platform::MemoryFolder>(files);
      };
    } else if (!story) {
      story = [dir = config.data_dir] { return std::make_unique<platform::RealFolder>(dir); };
    }
    // Capturing by value keeps both makers alive after this function returns, and keeps the new
    // maker from calling itself once it is stored in the plan.
    const FolderMaker translated = [story, translation] {
      return std::make_unique<TranslatedFolder>(story(), translation());
    };
    // A trial folder is checked before the plan changes. On problems the search ends here, without
    // trying further candidates or the original. at(0) throws if the adapter is an empty string.
    if (const FileProblems problems =
            EpisodeFileProblems(*translated(), plan.options.adapter.at(0));
        !problems.empty()) {
      log << Tr("panelplay: the story's translation into {1} cannot be played: {2}",
                {language, Printable(DescribeProblems(problems))})
          << "\n";
      return false;
    }
    plan.machine.data_folder = translated;
    log << Tr("panelplay: playing the story's translation into {1}", {language}) << "\n";
    return true;
  }
  // Having no translation is no failure: the plan stays as it was and the result is true.
  log << Tr("panelplay: the story has no translation into {1}; playing the original",
            {Printable(asked)})
      << "\n";
  return true;
}

}  // namespace pp::launcher
