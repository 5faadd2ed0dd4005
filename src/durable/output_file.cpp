/*
 * Sends a run's output either to a NewFile, renamed into place by Finish, or directly to the
 * descriptor of a FIFO or device. Open picks the way, and exactly one of file_ and fd_ is then in
 * use. Text put into stream() gathers in Buffer and reaches Write through Drain, while direct
 * calls to Write skip the buffer. Bytes from the two routes therefore keep their order only if the
 * stream is flushed before a direct Write.
 */
#include "durable/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "durable/file_calls.h"
#include "durable/link_target.h"
#include "durable/read_bounded.h"
#include "durable/temporary_name.h"

namespace pp::durable {

namespace fs = std::filesystem;

namespace {
void Say(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}
}  // namespace

OutputFile::OutputFile(std::unique_ptr<NewFile> file, int fd, fs::path path)
    : file_(std::move(file)), fd_(fd), path_(std::move(path)) {}

OutputFile::~OutputFile() {
  // Only a FIFO or device is closed here; an unfinished file_ removes its temporary in its own
  // destructor.
  if (fd_ >= 0) ::close(fd_);
}

std::unique_ptr<OutputFile> OutputFile::Open(const fs::path& path, std::string* error) {
  struct stat st {};
  // stat follows links, so a link to a FIFO or device is also handled here. A regular file or a
  // name not yet taken goes on to LinkTarget.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) {
      Say(error, "is a folder");
      return nullptr;
    }
    // Opened for writing without waiting: a FIFO with no reader answers ENXIO at once.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      Say(error, errno == ENXIO ? "it is " + KindOfMode(st.st_mode) + " nobody reads"
                                : std::string(std::strerror(errno)));
      return nullptr;
    }
    // A reader is there: from now on a write waits for it, as any pipe's writer does.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::unique_ptr<OutputFile>(new OutputFile(nullptr, fd, path));
  }
  const std::optional<fs::path> target = LinkTarget(path, error);
  if (!target) return nullptr;
  fs::path folder = target->parent_path();
  if (folder.empty()) folder = ".";
  const std::string name = target->filename().string();
  // Clears what runs that died left for this same name; temporaries of running processes stay.
  RemoveStrayTemporaries(folder, name);
  std::unique_ptr<NewFile> file = NewFile::Create(folder, name, {}, nullptr);
  if (file == nullptr) {
    Say(error, std::strerror(errno));
    return nullptr;
  }
  return std::unique_ptr<OutputFile>(new OutputFile(std::move(file), -1, *target));
}

bool OutputFile::Write(std::span<const std::uint8_t> bytes) {
  // Nothing is written after a failure, so the output has no gap followed by later bytes, and
  // errno_ keeps the first fault.
  if (failed_) return false;
  std::optional<std::size_t> wrote;
  if (file_ != nullptr) {
    wrote = file_->Write(bytes);
  } else {
    bool ignored = false;
    wrote = WriteAll(fd_, bytes, ignored);
  }
  if (!wrote || *wrote != bytes.size()) {
    failed_ = true;
    errno_ = wrote ? ENOSPC : errno;
  }
  return !failed_;
}

bool OutputFile::Finish(std::string* error) {
  // Pushes the last buffered bytes through sync and Write, so that a fault in them sets failed_
  // before it is tested below.
  stream_.flush();
  if (file_ != nullptr) {
    if (failed_) {
      file_->Drop();
      Say(error, path_.string() + ": " + std::strerror(errno_));
      return false;
    }
    return file_->Commit(error);
  }
  const int closed = fd_ >= 0 ? ::close(fd_) : 0;
  fd_ = -1;
  if (failed_ || closed != 0) {
    // An earlier write's fault is reported ahead of one from close.
    Say(error, path_.string() + ": " + std::strerror(failed_ ? errno_ : errno));
    return false;
  }
  return true;
}

bool OutputFile::Buffer::Drain() {
  const auto size = static_cast<std::size_t>(pptr() - pbase());
  // The pointers are reset but the bytes stay in space_ for the Write below, which is why the size
  // is taken first.
  setp(space_, space_ + sizeof space_);
  if (size == 0) return !owner_.failed_;
  return owner_.Write(std::span(reinterpret_cast<const std::uint8_t*>(space_), size));
}

OutputFile::Buffer::int_type OutputFile::Buffer::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  // An eof argument asks only for the drain, with no character to store; not_eof turns it into a
  // value that means success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  // The character that found the buffer full becomes the first of the emptied one: the 4097th
  // lands in space_[0].
  pbump(1);
  return c;
}

int OutputFile::Buffer::sync() {
  return Drain() ? 0 : -1;
}

}  // namespace pp::durable
