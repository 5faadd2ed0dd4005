#pragma once
// A folder of the host's disk. A new file is written as a database writes (durable/new_file.h):
// under a name of its own no other file or process uses, every byte checked, flushed to the
// disk, and only then renamed over the old file, which stays whole until that moment. Only
// regular files are opened, and nothing is written through a link.
//
// The folder itself is flushed once a save: when a file this folder made is renamed (the last
// step of a save, as DOS renames over no file), which makes every change before it last too; a
// fault there undoes that rename and fails it, so the program reports the save as failed. Files
// named as unflushed (the checkpoint) are written whole but never flushed: losing them in a
// power cut costs nothing.
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/folder.h"

namespace pp::platform {

class RealFolder : public Folder {
 public:
  explicit RealFolder(std::filesystem::path root, std::vector<std::string> unflushed = {});

  std::vector<std::string> List() const override;
  std::optional<std::uint64_t> Size(std::string_view name) const override;
  FolderOpen Open(std::string_view name, bool update) override;
  std::unique_ptr<FolderFile> Create(std::string_view name) override;
  bool Rename(std::string_view from, std::string_view to) override;
  bool Remove(std::string_view name) override;
  std::filesystem::path HostRoot() const override { return root_; }

  // The host name a new file of `name` is written under before it takes its name: hidden, and
  // unique to this process. `serial` counts the files this folder has made.
  static std::string TemporaryName(std::string_view name, unsigned serial);
  // Whether a host name is one TemporaryName makes (by any process).
  static bool IsTemporaryName(std::string_view host_name);

 private:
  class File;
  // The names as last read, kept while the folder's modification time stands and this folder
  // changed nothing (a file it made takes its name at the file's close): every DOS open finds
  // its name case-blind, which would read the folder each time.
  struct Listing {
    bool valid = false;
    std::timespec modified{};
    std::vector<std::string> names;
  };
  // Whether a name (DOS case-blind) is one of the unflushed files.
  bool Unflushed(std::string_view name) const;

  std::filesystem::path root_;
  std::vector<std::string> unflushed_;
  // Files this folder made whose names are not flushed yet (shared with its open files).
  std::shared_ptr<std::set<std::string>> made_ = std::make_shared<std::set<std::string>>();
  unsigned serial_ = 0;
  std::shared_ptr<Listing> listing_ = std::make_shared<Listing>();
};

}  // namespace pp::platform
