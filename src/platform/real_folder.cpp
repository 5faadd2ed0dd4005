#include "platform/real_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "durable/file_calls.h"
#include "durable/new_file.h"
#include "durable/temporary_name.h"

namespace pp::platform {
namespace {

namespace fs = std::filesystem;

}  // namespace

// An open host file. A new one (made set) takes its name at Close.
class RealFolder::File : public FolderFile {
 public:
  explicit File(int fd, bool writes) : fd_(fd), writes_(writes) {}
  File(std::unique_ptr<durable::NewFile> made, std::string name, RealFolder& folder)
      : fd_(made->fd()),
        writes_(true),
        made_(std::move(made)),
        name_(std::move(name)),
        folder_made_(folder.made_),
        listing_(folder.listing_) {}
  ~File() override {
    if (made_ == nullptr && fd_ >= 0) ::close(fd_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  std::optional<std::size_t> Read(std::span<std::uint8_t> destination) override {
    return durable::ReadAll(fd_, destination);
  }
  std::optional<std::size_t> Write(std::span<const std::uint8_t> source) override {
    if (!writes_) return std::nullopt;
    wrote_ = true;
    if (made_ != nullptr) return made_->Write(source);
    return durable::WriteAll(fd_, source, failed_);
  }
  bool Close() override {
    if (made_ == nullptr) {
      if (failed_) {
        ::close(fd_);
        fd_ = -1;
        return false;
      }
      // Bytes written over an old file reach the disk before the program is told they did.
      const bool synced = !wrote_ || ::fsync(fd_) == 0;
      const bool closed = ::close(fd_) == 0;
      fd_ = -1;
      return synced && closed;
    }
    listing_->valid = false;
    fd_ = -1;
    // The folder is flushed when the file takes its last name (Rename).
    const bool committed = made_->Commit(nullptr);
    made_.reset();
    if (committed) folder_made_->insert(name_);
    return committed;
  }

 private:
  int fd_;
  bool writes_;
  bool wrote_ = false;
  bool failed_ = false;
  std::unique_ptr<durable::NewFile> made_;
  std::string name_;
  std::shared_ptr<std::set<std::string>> folder_made_;
  std::shared_ptr<Listing> listing_;
};

RealFolder::RealFolder(std::filesystem::path root, std::vector<std::string> unflushed)
    : root_(std::move(root)), unflushed_(std::move(unflushed)) {}

bool RealFolder::Unflushed(std::string_view name) const {
  return std::any_of(unflushed_.begin(), unflushed_.end(),
                     [&](const std::string& n) { return SameName(n, name); });
}

std::vector<std::string> RealFolder::List() const {
  struct stat folder {};
  const bool known = ::stat(root_.c_str(), &folder) == 0;
  Listing& listing = *listing_;
  if (known && listing.valid && folder.st_mtim.tv_sec == listing.modified.tv_sec &&
      folder.st_mtim.tv_nsec == listing.modified.tv_nsec) {
    return listing.names;
  }
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    if (it->is_regular_file(type_ec)) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  listing.valid = known && !ec;
  listing.modified = folder.st_mtim;
  listing.names = names;
  return names;
}

std::optional<std::uint64_t> RealFolder::Size(std::string_view name) const {
  struct stat st {};
  if (::stat((root_ / name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

FolderOpen RealFolder::Open(std::string_view name, bool update) {
  // Not blocking, so that a FIFO put in the file's place is refused rather than waited on.
  const int flags = (update ? O_RDWR | O_NOFOLLOW : O_RDONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  const int fd = ::open((root_ / name).c_str(), flags);
  if (fd < 0) {
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    return {.file = nullptr, .error = missing ? FolderError::kNotFound : FolderError::kDenied};
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return {.file = nullptr, .error = FolderError::kDenied};
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return {.file = std::make_unique<File>(fd, update)};
}

std::unique_ptr<FolderFile> RealFolder::Create(std::string_view name) {
  std::error_code ec;
  fs::create_directories(root_, ec);
  durable::NewFileOptions options;
  options.flush = !Unflushed(name);
  options.flush_folder = false;
  std::unique_ptr<durable::NewFile> made =
      durable::NewFile::Create(root_, name, options, nullptr, &serial_);
  if (made == nullptr) return nullptr;
  return std::make_unique<File>(std::move(made), std::string(name), *this);
}

// A file this folder made takes its last name: the save's changes are flushed now, all at once.
// When they cannot be, the rename is undone (DOS renames over no file, so the old name is free)
// and the program told the save failed.
bool RealFolder::Rename(std::string_view from, std::string_view to) {
  listing_->valid = false;
  const fs::path source = root_ / from;
  const fs::path target = root_ / to;
  if (::rename(source.c_str(), target.c_str()) != 0) return false;
  const auto made = made_->find(std::string(from));
  if (made == made_->end()) return true;
  made_->erase(made);
  if (Unflushed(from) || Unflushed(to) || durable::SyncFolder(root_) == 0) return true;
  ::rename(target.c_str(), source.c_str());
  return false;
}

// A removal need not last: what it removed was an old copy or a leftover, which the next start
// removes again.
bool RealFolder::Remove(std::string_view name) {
  listing_->valid = false;
  made_->erase(std::string(name));
  return ::unlink((root_ / name).c_str()) == 0;
}

std::string RealFolder::TemporaryName(std::string_view name, unsigned serial) {
  return durable::TemporaryName(name, serial);
}

bool RealFolder::IsTemporaryName(std::string_view host_name) {
  return durable::IsTemporaryName(host_name);
}

}  // namespace pp::platform
