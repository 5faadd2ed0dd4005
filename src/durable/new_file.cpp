/*
 * Builds a file under a temporary name and renames it into place once its bytes are written.
 * Create opens the temporary, Write appends and remembers the first fault, and Commit flushes,
 * closes, renames and flushes the folder in that order. An open fd_ marks a file still pending:
 * Drop, the destructor and Commit all go by it. WriteNewFile runs the whole sequence for bytes
 * already in memory.
 */
#include "durable/new_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "durable/file_calls.h"
#include "durable/read_bounded.h"
#include "durable/temporary_name.h"

namespace pp::durable {
namespace {

namespace fs = std::filesystem;

// Names taken by files of other processes, or by anything else, are skipped up to this many.
constexpr unsigned kCreateAttempts = 64;

std::atomic<unsigned> process_serial{0};

void Say(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

}  // namespace

bool RenameNoReplace(const fs::path& from, const fs::path& to) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // These two errors mean that the call or its flag is not supported, and the link() way is tried.
  // Any other, such as EEXIST, is the final answer and stays in errno for Commit.
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // A file system without that rename: a second name made by link() is refused when taken.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

NewFile::NewFile(int fd, fs::path folder, fs::path temporary, fs::path target,
                 const NewFileOptions& options)
    : fd_(fd),
      folder_(std::move(folder)),
      temporary_(std::move(temporary)),
      target_(std::move(target)),
      options_(options) {}

std::unique_ptr<NewFile> NewFile::Create(const fs::path& folder, std::string_view name,
                                         const NewFileOptions& options, std::string* error,
                                         unsigned* serial) {
  const fs::path target = folder / name;
  // A link, a FIFO, a device or a folder of that name is left alone, and so is what it leads to.
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    Say(error, target.string() + " is " + KindOfMode(st.st_mode) + "; it is left alone");
    // Set after the message is built, since building it may change errno. OutputFile::Open passes
    // no error string and words its own message from errno.
    errno = S_ISDIR(st.st_mode) ? EISDIR : EEXIST;
    return nullptr;
  }
  for (unsigned attempt = 0; attempt < kCreateAttempts; ++attempt) {
    // Each attempt uses up a serial, so a taken name is not tried again on the next pass.
    const unsigned n = serial != nullptr ? (*serial)++ : process_serial++;
    fs::path temporary = folder / TemporaryName(name, n);
    const int fd =
        ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
               static_cast<mode_t>(options.mode));
    if (fd >= 0) {
      return std::unique_ptr<NewFile>(
          new NewFile(fd, folder, std::move(temporary), target, options));
    }
    // Only a taken name is worth another attempt; a missing folder or a refused permission would
    // fail the same way with any serial.
    if (errno != EEXIST) {
      const int fault = errno;
      Say(error, "cannot write in " + folder.string() + ": " + std::strerror(fault));
      errno = fault;
      return nullptr;
    }
  }
  Say(error, "cannot write in " + folder.string() + ": every temporary name is taken");
  return nullptr;
}

NewFile::~NewFile() {
  Drop();
}

void NewFile::Drop() {
  // After a commit or an earlier drop fd_ is -1, so the destructor neither closes twice nor
  // unlinks a name this object has given up.
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(temporary_.c_str());
}

std::optional<std::size_t> NewFile::Write(std::span<const std::uint8_t> source) {
  if (fd_ < 0) return std::nullopt;
  const std::optional<std::size_t> wrote = WriteAll(fd_, source, failed_);
  // Only the first fault is kept, for Commit to report. A count without nullopt means the disk
  // took a part, and it is recorded as ENOSPC whether a full disk, a quota or a size limit stopped
  // it.
  if (failed_ && write_errno_ == 0) write_errno_ = wrote ? ENOSPC : errno;
  return wrote;
}

// The error number comes in by value, so the close and unlink inside Drop cannot change what is
// reported.
bool NewFile::Fail(int error_number, std::string_view what, std::string* error, int* errno_out) {
  Drop();
  if (errno_out != nullptr) *errno_out = error_number;
  Say(error, std::string(what) + " " + target_.string() + ": " + std::strerror(error_number));
  return false;
}

bool NewFile::Commit(std::string* error, int* errno_out) {
  // A second commit, or one after Drop, ends here with EBADF.
  if (fd_ < 0) return Fail(EBADF, "cannot write", error, errno_out);
  if (failed_)
    return Fail(write_errno_ != 0 ? write_errno_ : EIO, "cannot write", error, errno_out);
  // Written bytes reach the disk before the file can take the old one's place.
  if (options_.flush && ::fsync(fd_) != 0) return Fail(errno, "cannot write", error, errno_out);
  // Closed before the rename because close can still report a write fault, and the old file must
  // then stay. fd_ becomes -1 whatever the result, as the descriptor must not be closed again.
  const int closed = ::close(fd_);
  const int close_errno = errno;
  fd_ = -1;
  // Takes over from Fail once fd_ is -1: Drop would return at once and leave the temporary behind.
  const auto fail_kept = [&](int e, std::string_view what) {
    ::unlink(temporary_.c_str());
    if (errno_out != nullptr) *errno_out = e;
    Say(error, std::string(what) + " " + target_.string() + ": " + std::strerror(e));
    return false;
  };
  if (closed != 0) return fail_kept(close_errno, "cannot write");
  const bool renamed = options_.replace ? ::rename(temporary_.c_str(), target_.c_str()) == 0
                                        : RenameNoReplace(temporary_, target_);
  if (!renamed) return fail_kept(errno, options_.replace ? "cannot replace" : "cannot make");
  if (options_.flush_folder) {
    // The rename is already done here, so a false from this step leaves the new file under its
    // name and says only that the name may not outlast a power cut.
    if (const int fault = SyncFolder(folder_); fault != 0) {
      if (errno_out != nullptr) *errno_out = fault;
      Say(error, "cannot make " + target_.string() + " last: " + std::strerror(fault));
      return false;
    }
  }
  return true;
}

bool WriteNewFile(const fs::path& path, std::span<const std::uint8_t> bytes,
                  const NewFileOptions& options, std::string* error) {
  fs::path folder = path.parent_path();
  // A bare name such as a.txt has an empty parent; "." gives SyncFolder a folder it can open.
  if (folder.empty()) folder = ".";
  std::unique_ptr<NewFile> file = NewFile::Create(folder, path.filename().string(), options, error);
  if (file == nullptr) return false;
  const std::optional<std::size_t> wrote = file->Write(bytes);
  if (!wrote || *wrote != bytes.size()) {
    // A short write has set failed_, so this commit cannot rename: it removes the temporary and
    // puts the reason in *error.
    file->Commit(error);
    return false;
  }
  return file->Commit(error);
}

}  // namespace pp::durable
