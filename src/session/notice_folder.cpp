/*
 * Passes each call to the wrapped folder and turns its outcome into a notice. Files opened for
 * update or created come back wrapped in File, which notes short writes and tells the result at
 * Close; a rename or remove is told at once. Reads and plain opens tell nothing.
 */
#include "session/notice_folder.h"

#include <utility>

namespace pp::session {

// A file being written: whole only when every write went in whole and the close kept it.
class NoticeFolder::File final : public platform::FolderFile {
 public:
  File(std::unique_ptr<platform::FolderFile> inner, NoticeFolder& folder, std::string name)
      : inner_(std::move(inner)), folder_(folder), name_(std::move(name)) {}

  std::optional<std::size_t> Read(std::span<std::uint8_t> destination) override {
    return inner_->Read(destination);
  }
  std::optional<std::size_t> Write(std::span<const std::uint8_t> source) override {
    const std::optional<std::size_t> count = inner_->Write(source);
    // One short write marks the file for good: if 60 of 100 bytes go in, Close tells kFailed even
    // when the inner close succeeds, though it still returns true to its caller.
    if (!count || *count < source.size()) short_ = true;
    return count;
  }
  bool Close() override {
    const bool closed = inner_->Close();
    folder_.Tell(closed && !short_ ? FileNotice::Kind::kWritten : FileNotice::Kind::kFailed, name_);
    return closed;
  }

 private:
  std::unique_ptr<platform::FolderFile> inner_;
  // A plain reference, so the folder must outlive the files it hands out.
  NoticeFolder& folder_;
  std::string name_;
  bool short_ = false;
};

NoticeFolder::NoticeFolder(std::unique_ptr<platform::Folder> inner, Listener listener)
    : inner_(std::move(inner)), listener_(std::move(listener)) {}

void NoticeFolder::Tell(FileNotice::Kind kind, std::string_view name) {
  if (listener_) listener_(FileNotice{kind, std::string(name)});
}

platform::FolderOpen NoticeFolder::Open(std::string_view name, bool update) {
  platform::FolderOpen opened = inner_->Open(name, update);
  if (!update) return opened;
  if (opened.file == nullptr) {
    // Other open errors go back to the caller without a notice.
    if (opened.error == platform::FolderError::kDenied) Tell(FileNotice::Kind::kFailed, name);
    return opened;
  }
  opened.file = std::make_unique<File>(std::move(opened.file), *this, std::string(name));
  return opened;
}

std::unique_ptr<platform::FolderFile> NoticeFolder::Create(std::string_view name) {
  std::unique_ptr<platform::FolderFile> file = inner_->Create(name);
  if (file == nullptr) {
    Tell(FileNotice::Kind::kFailed, name);
    return nullptr;
  }
  return std::make_unique<File>(std::move(file), *this, std::string(name));
}

bool NoticeFolder::Rename(std::string_view from, std::string_view to) {
  if (!inner_->Rename(from, to)) {
    Tell(FileNotice::Kind::kFailed, to);
    return false;
  }
  // Renaming x.tmp to x tells kRemoved for x.tmp, then kWritten for x; a failed rename tells only
  // kFailed, under the new name.
  Tell(FileNotice::Kind::kRemoved, from);
  Tell(FileNotice::Kind::kWritten, to);
  return true;
}

bool NoticeFolder::Remove(std::string_view name) {
  // A remove that finds nothing is no change, and no fault of a save either.
  if (!inner_->Remove(name)) return false;
  Tell(FileNotice::Kind::kRemoved, name);
  return true;
}

}  // namespace pp::session
