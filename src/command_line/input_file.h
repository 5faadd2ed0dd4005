#pragma once
// Reading a file a command line names (an input script, a story source): only a regular file or
// standard input, and at most a limit, so that a folder, a device or a FIFO gets a clear answer
// and an endless stream costs no more memory than the limit.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "command_line/printable.h"

namespace pp {

inline constexpr std::size_t kMaxInputBytes = std::size_t{16} << 20;

// "16 MB", or the bytes of a limit that is no whole number of megabytes.
inline std::string SizeText(std::size_t bytes) {
  constexpr std::size_t kMegabyte = std::size_t{1} << 20;
  if (bytes % kMegabyte == 0) return std::to_string(bytes / kMegabyte) + " MB";
  return std::to_string(bytes) + " bytes";
}

// The bytes of `fd` up to `max_bytes`; false with *error set when the read fails or there are
// more. `shown` names the input in messages.
template <class Bytes>
bool ReadBounded(int fd, const std::string& shown, Bytes* bytes, std::string* error,
                 std::size_t max_bytes = kMaxInputBytes) {
  constexpr std::size_t kChunk = std::size_t{64} << 10;
  bytes->clear();
  std::size_t size = 0;
  for (;;) {
    // One byte past the limit tells a file of exactly the limit from a longer one.
    const std::size_t room = std::min(kChunk, max_bytes + 1 - size);
    bytes->resize(size + room);
    const ssize_t got = ::read(fd, bytes->data() + size, room);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      *error = "cannot read " + shown + ": " + std::strerror(errno);
      bytes->clear();
      return false;
    }
    size += static_cast<std::size_t>(got);
    bytes->resize(size);
    if (got == 0) return true;
    if (size > max_bytes) {
      *error = shown + " is larger than " + SizeText(max_bytes);
      bytes->clear();
      return false;
    }
  }
}

// A whole regular file, or standard input for "-"; false with *error set ("PATH is a folder",
// "PATH: Permission denied"...) otherwise.
template <class Bytes>
bool ReadInputFile(const std::filesystem::path& path, Bytes* bytes, std::string* error,
                   std::size_t max_bytes = kMaxInputBytes) {
  bytes->clear();
  if (path == "-") return ReadBounded(STDIN_FILENO, "standard input", bytes, error, max_bytes);
  const std::string shown = Printable(path.string());
  // Not blocking, so that a FIFO is refused at once instead of waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    *error = shown + ": " + (errno == ENOENT ? std::string("no such file") : std::strerror(errno));
    return false;
  }
  struct stat st {};
  bool ok = false;
  if (::fstat(fd, &st) != 0) {
    *error = "cannot read " + shown + ": " + std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    *error = shown + " is a folder, not a file";
  } else if (!S_ISREG(st.st_mode)) {
    *error = shown + " is not a regular file (a device, a FIFO or a socket)";
  } else if (static_cast<std::uint64_t>(st.st_size) > max_bytes) {
    *error = shown + " is larger than " + SizeText(max_bytes);
  } else {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    ok = ReadBounded(fd, shown, bytes, error, max_bytes);
  }
  ::close(fd);
  return ok;
}

}  // namespace pp
