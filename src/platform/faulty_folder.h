#pragma once
// A Folder in front of another that shows the faults of a damaged, full or write-protected disk,
// for tests of what the program does when its files fail it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/folder.h"

namespace pp::platform {

class DosFiles;

// Names match whatever their case.
struct FaultPlan {
  std::vector<std::string> fail_open;
  std::vector<std::string> fail_create;
  // Fails a rename whose source or target is one of these names.
  std::vector<std::string> fail_rename;
  // A file created or opened under one of these names takes only half of each write, as a disk
  // that fails part-way through.
  std::vector<std::string> half_write;
  // Bytes the disk can still take; a write beyond them is cut short, as on a full disk.
  std::optional<std::uint64_t> free_bytes;
  // Every create, write, rename and delete fails: a write-protected disk.
  bool read_only = false;
};

class FaultyFolder : public Folder {
 public:
  explicit FaultyFolder(std::unique_ptr<Folder> inner) : inner_(std::move(inner)) {}

  // The faults from now on; a default FaultPlan for none.
  void SetPlan(FaultPlan plan) { plan_ = std::move(plan); }
  const FaultPlan& plan() const { return plan_; }

  std::vector<std::string> List() const override { return inner_->List(); }
  std::optional<std::uint64_t> Size(std::string_view name) const override {
    return inner_->Size(name);
  }
  FolderOpen Open(std::string_view name, bool update) override;
  std::unique_ptr<FolderFile> Create(std::string_view name) override;
  bool Rename(std::string_view from, std::string_view to) override;
  bool Remove(std::string_view name) override;
  std::filesystem::path HostRoot() const override { return inner_->HostRoot(); }

 private:
  class File;
  std::unique_ptr<FolderFile> Wrap(std::unique_ptr<FolderFile> file, std::string_view name);
  std::unique_ptr<Folder> inner_;
  FaultPlan plan_;
};

// Puts a FaultyFolder in front of the save folder of `files` (once) and returns it.
FaultyFolder& InjectFaults(DosFiles& files);

}  // namespace pp::platform
