#pragma once
// A story's data folder seen through one of its translations: a file the translation holds (its
// text files, and any picture it gives of its own) stands in for the story's file of that name;
// every other file is the story's. Read-only, as a story's data folder is to the game.
#include <memory>

#include "platform/folder.h"

namespace pp::launcher {

class TranslatedFolder : public platform::Folder {
 public:
  TranslatedFolder(std::unique_ptr<platform::Folder> story,
                   std::unique_ptr<platform::Folder> translation);

  std::vector<std::string> List() const override;
  std::optional<std::uint64_t> Size(std::string_view name) const override;
  platform::FolderOpen Open(std::string_view name, bool update) override;
  std::unique_ptr<platform::FolderFile> Create(std::string_view name) override;
  bool Rename(std::string_view from, std::string_view to) override;
  bool Remove(std::string_view name) override;

 private:
  // The folder that answers for `name`, and the spelling it holds.
  std::pair<platform::Folder*, std::string> Holder(std::string_view name) const;

  std::unique_ptr<platform::Folder> story_;
  std::unique_ptr<platform::Folder> translation_;
};

}  // namespace pp::launcher
