/*
 * Make drops the sub-directories, checks and sorts the remaining entries, and the folder then
 * works from that fixed list and the shared image. Opening a file copies its whole contents out of
 * the image and hands them on through a temporary folder in memory.
 */
#include "platform/floppy_folder.h"

#include <algorithm>
#include <utility>

#include "platform/memory_folder.h"

namespace pp::platform {

FloppyFolder::FloppyFolder(std::shared_ptr<const Fat12Image> image, std::vector<FatEntry> files)
    : image_(std::move(image)), files_(std::move(files)) {}

std::unique_ptr<FloppyFolder> FloppyFolder::Make(std::shared_ptr<const Fat12Image> image,
                                                 std::vector<FatEntry> entries,
                                                 std::string* error) {
  std::vector<FatEntry> files;
  for (FatEntry& entry : entries) {
    if (entry.directory) continue;
    // The first file that fails ends the whole call, so no folder is made with just the sound
    // files.
    if (!image->Check(entry, error)) return nullptr;
    files.push_back(std::move(entry));
  }
  // Folder::List promises byte order, and Folder::Find relies on it to choose the first spelling.
  std::sort(files.begin(), files.end(),
            [](const FatEntry& a, const FatEntry& b) { return a.name < b.name; });
  // The constructor is private, so std::make_unique cannot call it.
  return std::unique_ptr<FloppyFolder>(new FloppyFolder(std::move(image), std::move(files)));
}

// Matches the exact spelling, case included; Folder::Find is what turns a typed name into it. The
// pointer leads into files_ and lasts as long as the folder.
const FatEntry* FloppyFolder::Entry(std::string_view name) const {
  const auto found = std::find_if(files_.begin(), files_.end(),
                                  [name](const FatEntry& e) { return e.name == name; });
  return found == files_.end() ? nullptr : &*found;
}

std::vector<std::string> FloppyFolder::List() const {
  std::vector<std::string> names;
  for (const FatEntry& entry : files_) names.push_back(entry.name);
  return names;
}

std::optional<std::uint64_t> FloppyFolder::Size(std::string_view name) const {
  const FatEntry* entry = Entry(name);
  if (entry == nullptr) return std::nullopt;
  return entry->size;
}

FolderOpen FloppyFolder::Open(std::string_view name, bool update) {
  const FatEntry* entry = Entry(name);
  // Tested before `update`, so a missing name gives kNotFound even when opened for writing.
  if (entry == nullptr) return {.file = nullptr, .error = FolderError::kNotFound};
  std::vector<std::uint8_t> bytes;
  std::string error;
  // Make checked every chain, and the image does not change, so a read cannot fail here.
  if (update || !image_->Read(*entry, &bytes, &error)) {
    return {.file = nullptr, .error = FolderError::kDenied};
  }
  // The file's bytes, read as a read-only folder in memory reads its files.
  MemoryFolder read(std::make_shared<const MemoryFiles>(MemoryFiles{{entry->name, bytes}}));
  return read.Open(entry->name, false);
}

}  // namespace pp::platform
