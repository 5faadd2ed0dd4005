/*
 * Holds files as a map from name to bytes, read through files_ and changed only through writable_,
 * which stays null in a read-only folder. Opening or creating a file hands out a private copy, and
 * the map sees its writes only at Close; a file destroyed without Close leaves the folder as it
 * was. Rename and Remove act on the map at once.
 */
#include "platform/memory_folder.h"

#include <algorithm>
#include <utility>

namespace pp::platform {

// A copy of the file's bytes with a position; an update or a new file puts its bytes back into
// the folder when it is closed.
class MemoryFolder::File : public FolderFile {
 public:
  File(MemoryFiles* folder, std::string name, std::vector<std::uint8_t> bytes, bool writes)
      : folder_(folder), name_(std::move(name)), bytes_(std::move(bytes)), writes_(writes) {}

  std::optional<std::size_t> Read(std::span<std::uint8_t> destination) override {
    // position_ never passes the end of bytes_, so the subtraction can't wrap; at the end the
    // count is 0, not nullopt.
    const std::size_t count = std::min(destination.size(), bytes_.size() - position_);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), count,
                destination.begin());
    position_ += count;
    return count;
  }
  std::optional<std::size_t> Write(std::span<const std::uint8_t> source) override {
    if (!writes_) return std::nullopt;
    // Grows only past the end: 4 bytes written at position 8 of a 10-byte file overwrite two and
    // make it 12 long.
    if (bytes_.size() < position_ + source.size()) bytes_.resize(position_ + source.size());
    std::copy(source.begin(), source.end(),
              bytes_.begin() + static_cast<std::ptrdiff_t>(position_));
    position_ += source.size();
    return source.size();
  }
  bool Close() override {
    // Replaces the whole entry, so of two writers to one name the last closed wins.
    if (writes_) (*folder_)[name_] = std::move(bytes_);
    return true;
  }

 private:
  // Not owned, and null for a file read from a read-only folder; only Close uses it, when writes_
  // is set.
  MemoryFiles* folder_;
  std::string name_;
  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
  bool writes_;
};

MemoryFolder::MemoryFolder(std::shared_ptr<const MemoryFiles> files) : files_(std::move(files)) {
  if (files_ == nullptr) files_ = std::make_shared<const MemoryFiles>();
}

MemoryFolder::MemoryFolder(MemoryFiles files) {
  auto own = std::make_shared<MemoryFiles>(std::move(files));
  // Taken before the move below empties own; files_ then keeps the map alive.
  writable_ = own.get();
  files_ = std::move(own);
}

std::vector<std::string> MemoryFolder::List() const {
  std::vector<std::string> names;
  for (const auto& entry : *files_) names.push_back(entry.first);
  return names;
}

std::optional<std::uint64_t> MemoryFolder::Size(std::string_view name) const {
  const auto found = files_->find(name);
  if (found == files_->end()) return std::nullopt;
  return found->second.size();
}

FolderOpen MemoryFolder::Open(std::string_view name, bool update) {
  const auto found = files_->find(name);
  if (found == files_->end()) return {.file = nullptr, .error = FolderError::kNotFound};
  if (update && writable_ == nullptr) return {.file = nullptr, .error = FolderError::kDenied};
  return {.file = std::make_unique<File>(writable_, found->first, found->second, update)};
}

std::unique_ptr<FolderFile> MemoryFolder::Create(std::string_view name) {
  if (writable_ == nullptr) return nullptr;
  return std::make_unique<File>(writable_, std::string(name), std::vector<std::uint8_t>{}, true);
}

bool MemoryFolder::Rename(std::string_view from, std::string_view to) {
  if (writable_ == nullptr) return false;
  const auto found = writable_->find(from);
  if (found == writable_->end()) return false;
  std::vector<std::uint8_t> bytes = std::move(found->second);
  // Erased before the bytes are stored, so renaming a file to its own name keeps it; a file
  // already called `to` is replaced.
  writable_->erase(found);
  (*writable_)[std::string(to)] = std::move(bytes);
  return true;
}

bool MemoryFolder::Remove(std::string_view name) {
  if (writable_ == nullptr) return false;
  const auto found = writable_->find(name);
  if (found == writable_->end()) return false;
  writable_->erase(found);
  return true;
}

}  // namespace pp::platform
