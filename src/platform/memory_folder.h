#pragma once
// A folder held in memory: the built-in story (read-only, shared by every game that plays it),
// or a writable folder for tests and for hosts with no disk.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/folder.h"

namespace pp::platform {

// File name to contents.
using MemoryFiles = std::map<std::string, std::vector<std::uint8_t>, std::less<>>;

class MemoryFolder : public Folder {
 public:
  // Read-only: every change fails.
  explicit MemoryFolder(std::shared_ptr<const MemoryFiles> files);
  // Writable, starting with these files.
  explicit MemoryFolder(MemoryFiles files = {});

  std::vector<std::string> List() const override;
  std::optional<std::uint64_t> Size(std::string_view name) const override;
  FolderOpen Open(std::string_view name, bool update) override;
  std::unique_ptr<FolderFile> Create(std::string_view name) override;
  bool Rename(std::string_view from, std::string_view to) override;
  bool Remove(std::string_view name) override;

  const MemoryFiles& files() const { return *files_; }

 private:
  class File;
  std::shared_ptr<const MemoryFiles> files_;
  // The same map as files_ when the folder is writable, else null.
  MemoryFiles* writable_ = nullptr;
};

}  // namespace pp::platform
