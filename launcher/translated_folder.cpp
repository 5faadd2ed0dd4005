/*
 * Lays one folder over another: Holder picks which of the two answers for a name, Size and Open
 * pass the call on to it under the spelling it gives, and List merges both. Calls that would
 * change a file are refused before either folder is reached.
 */
#include "launcher/translated_folder.h"

#include <algorithm>

namespace pp::launcher {

TranslatedFolder::TranslatedFolder(std::unique_ptr<platform::Folder> story,
                                   std::unique_ptr<platform::Folder> translation)
    : story_(std::move(story)), translation_(std::move(translation)) {}

std::pair<platform::Folder*, std::string> TranslatedFolder::Holder(std::string_view name) const {
  // A name the translation lacks goes to the story's folder as asked, so a name neither holds gets
  // that folder's own answer.
  if (auto spelling = translation_->Find(name)) return {translation_.get(), *spelling};
  return {story_.get(), std::string(name)};
}

std::vector<std::string> TranslatedFolder::List() const {
  std::vector<std::string> names = story_->List();
  for (std::string& name : translation_->List()) {
    // Compared by SameName, as spellings may differ; a file in both is listed once, under the
    // story's spelling.
    const bool known = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
      return platform::SameName(n, name);
    });
    if (!known) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::uint64_t> TranslatedFolder::Size(std::string_view name) const {
  const auto [folder, spelling] = Holder(name);
  return folder->Size(spelling);
}

platform::FolderOpen TranslatedFolder::Open(std::string_view name, bool update) {
  if (update) return {nullptr, platform::FolderError::kDenied};
  const auto [folder, spelling] = Holder(name);
  return folder->Open(spelling, false);
}

std::unique_ptr<platform::FolderFile> TranslatedFolder::Create(std::string_view) {
  return nullptr;
}

bool TranslatedFolder::Rename(std::string_view, std::string_view) {
  return false;
}

bool TranslatedFolder::Remove(std::string_view) {
  return false;
}

}  // namespace pp::launcher
