#pragma once
// A Folder in front of the save folder that tells its listener what became of each file the
// program writes: written whole (closed whole, or renamed into its name), failed, or removed.
// The session learns from it that a save happened or failed, with no look at file times.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/folder.h"

namespace pp::session {

struct FileNotice {
  enum class Kind : std::uint8_t { kWritten, kFailed, kRemoved };
  Kind kind = Kind::kWritten;
  std::string name;
  friend bool operator==(const FileNotice&, const FileNotice&) = default;
};

class NoticeFolder final : public platform::Folder {
 public:
  using Listener = std::function<void(const FileNotice&)>;
  NoticeFolder(std::unique_ptr<platform::Folder> inner, Listener listener);

  // No notices from now on (the listener is going away).
  void Mute() { listener_ = nullptr; }
  std::unique_ptr<platform::Folder> TakeInner() { return std::move(inner_); }

  std::vector<std::string> List() const override { return inner_->List(); }
  std::optional<std::uint64_t> Size(std::string_view name) const override {
    return inner_->Size(name);
  }
  platform::FolderOpen Open(std::string_view name, bool update) override;
  std::unique_ptr<platform::FolderFile> Create(std::string_view name) override;
  bool Rename(std::string_view from, std::string_view to) override;
  bool Remove(std::string_view name) override;
  std::filesystem::path HostRoot() const override { return inner_->HostRoot(); }

 private:
  class File;
  void Tell(FileNotice::Kind kind, std::string_view name);
  std::unique_ptr<platform::Folder> inner_;
  Listener listener_;
};

}  // namespace pp::session
