#pragma once
// One folder of a FAT12 floppy image as a read-only data folder, as DOS reads a story from its
// disk. Every file's chain is checked when the folder is made, so a damaged disk is found before
// the game starts; files are read from the image when they are opened.
#include <memory>
#include <string>
#include <vector>

#include "platform/fat12_image.h"
#include "platform/folder.h"

namespace pp::platform {

class FloppyFolder : public Folder {
 public:
  // The folder of `image` holding `entries` (its files, as Fat12Image::List gives them), or
  // nullptr with *error naming the first damaged file.
  static std::unique_ptr<FloppyFolder> Make(std::shared_ptr<const Fat12Image> image,
                                            std::vector<FatEntry> entries, std::string* error);

  std::vector<std::string> List() const override;
  std::optional<std::uint64_t> Size(std::string_view name) const override;
  FolderOpen Open(std::string_view name, bool update) override;
  // A disk the story is read from takes nothing.
  std::unique_ptr<FolderFile> Create(std::string_view) override { return nullptr; }
  bool Rename(std::string_view, std::string_view) override { return false; }
  bool Remove(std::string_view) override { return false; }

 private:
  FloppyFolder(std::shared_ptr<const Fat12Image> image, std::vector<FatEntry> files);
  const FatEntry* Entry(std::string_view name) const;

  std::shared_ptr<const Fat12Image> image_;
  // In byte order of their names.
  std::vector<FatEntry> files_;
};

}  // namespace pp::platform
