#include "platform/real_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

namespace pp::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemporarySuffix = ".part";
// Names taken by files of other processes, or by anything else, are skipped up to this many.
constexpr unsigned kCreateAttempts = 64;

// Makes a rename or an unlink in the folder last through a power cut. A folder the host cannot
// flush (some file systems refuse it for folders) is no fault; only the disk's own error is.
bool SyncFolder(const fs::path& root) {
  const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;
  const bool synced = ::fsync(fd) == 0 || errno != EIO;
  ::close(fd);
  return synced;
}

// Every byte of `source`, a part at a time as the kernel takes them. Sets `failed` when the disk
// refused any; a full disk or a quota gives the bytes taken, any other fault nullopt.
std::optional<std::size_t> WriteAll(int fd, std::span<const std::uint8_t> source, bool& failed) {
  std::size_t done = 0;
  while (done < source.size()) {
    const ssize_t wrote = ::write(fd, source.data() + done, source.size() - done);
    if (wrote > 0) {
      done += static_cast<std::size_t>(wrote);
      continue;
    }
    if (wrote < 0 && errno == EINTR) continue;
    failed = true;
    if (wrote == 0 || errno == ENOSPC || errno == EDQUOT || errno == EFBIG) return done;
    return std::nullopt;
  }
  return done;
}

std::optional<std::size_t> ReadAll(int fd, std::span<std::uint8_t> destination) {
  std::size_t done = 0;
  while (done < destination.size()) {
    const ssize_t got = ::read(fd, destination.data() + done, destination.size() - done);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    done += static_cast<std::size_t>(got);
  }
  return done;
}

}  // namespace

// An open host file. A new one (temporary set) takes its name at Close.
class RealFolder::File : public FolderFile {
 public:
  File(int fd, bool writes) : fd_(fd), writes_(writes) {}
  File(int fd, fs::path temporary, fs::path target, fs::path root, std::shared_ptr<Listing> listing)
      : fd_(fd),
        writes_(true),
        temporary_(std::move(temporary)),
        target_(std::move(target)),
        root_(std::move(root)),
        listing_(std::move(listing)) {}
  ~File() override {
    if (fd_ >= 0) Drop();
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  std::optional<std::size_t> Read(std::span<std::uint8_t> destination) override {
    return ReadAll(fd_, destination);
  }
  std::optional<std::size_t> Write(std::span<const std::uint8_t> source) override {
    if (!writes_) return std::nullopt;
    wrote_ = true;
    return WriteAll(fd_, source, failed_);
  }
  bool Close() override {
    if (failed_) return Drop();
    // Written bytes reach the disk before the file can take the old one's place.
    const bool synced = !wrote_ || ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (temporary_.empty()) return synced && closed;
    listing_->valid = false;
    if (!synced || !closed || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
      ::unlink(temporary_.c_str());
      return false;
    }
    return SyncFolder(root_);
  }

 private:
  // Closes without keeping a new file.
  bool Drop() {
    ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    return false;
  }

  int fd_;
  bool writes_;
  bool wrote_ = false;
  bool failed_ = false;
  fs::path temporary_;
  fs::path target_;
  fs::path root_;
  std::shared_ptr<Listing> listing_;
};

RealFolder::RealFolder(std::filesystem::path root) : root_(std::move(root)) {}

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
  const fs::path target = root_ / name;
  // A link, a FIFO or a device of that name is left alone, and so is what it leads to.
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return nullptr;
  for (unsigned attempt = 0; attempt < kCreateAttempts; ++attempt) {
    const fs::path temporary = root_ / TemporaryName(name, serial_++);
    const int fd = ::open(temporary.c_str(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd >= 0) return std::make_unique<File>(fd, temporary, target, root_, listing_);
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

// The name has changed once the call succeeds, so the answer is the call's; the folder's flush
// only makes the change last.
bool RealFolder::Rename(std::string_view from, std::string_view to) {
  listing_->valid = false;
  if (::rename((root_ / from).c_str(), (root_ / to).c_str()) != 0) return false;
  SyncFolder(root_);
  return true;
}

bool RealFolder::Remove(std::string_view name) {
  listing_->valid = false;
  if (::unlink((root_ / name).c_str()) != 0) return false;
  SyncFolder(root_);
  return true;
}

std::string RealFolder::TemporaryName(std::string_view name, unsigned serial) {
  return "." + std::string(name) + "." + std::to_string(::getpid()) + "-" + std::to_string(serial) +
         std::string(kTemporarySuffix);
}

bool RealFolder::IsTemporaryName(std::string_view host_name) {
  return host_name.size() > kTemporarySuffix.size() + 1 && host_name.front() == '.' &&
         host_name.ends_with(kTemporarySuffix);
}

}  // namespace pp::platform
