/*
 * Reads a whole regular file into a string under a size limit, and reports a failure as a
 * ReadFault with words for a message. ReadBounded opens first and then checks type and size on the
 * descriptor, so the checks and the read concern the same file even if the name is given to
 * another meanwhile. On a fault the bytes come back empty.
 */
#include "durable/read_bounded.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>

#include "durable/file_calls.h"

namespace pp::durable {

// The mask drops the permission bits, so the mode from lstat or fstat can be passed as it is.
std::string KindOfMode(unsigned mode) {
  switch (mode & S_IFMT) {
    case S_IFREG:
      return "a regular file";
    case S_IFDIR:
      return "a folder";
    case S_IFIFO:
      return "a FIFO";
    case S_IFCHR:
    case S_IFBLK:
      return "a device";
    case S_IFSOCK:
      return "a socket";
    case S_IFLNK:
      return "a link";
    default:
      return "not a regular file";
  }
}

BoundedRead ReadBounded(const std::filesystem::path& path, std::size_t max_bytes) {
  BoundedRead read;
  // Not blocking, so that a FIFO is refused rather than waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    // Both errors mean that no such file exists, which a caller can tell from a file it may not
    // open.
    read.fault = errno == ENOENT || errno == ENOTDIR ? ReadFault::kMissing : ReadFault::kUnreadable;
    read.why = std::strerror(errno);
    return read;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    read.fault = ReadFault::kNotRegular;
    read.why = KindOfMode(st.st_mode);
    ::close(fd);
    return read;
  }
  // Checked before the resize, so that a huge file costs no memory.
  if (static_cast<std::uint64_t>(st.st_size) > max_bytes) {
    read.fault = ReadFault::kTooLarge;
    read.why = "larger than " + std::to_string(max_bytes) + " bytes";
    ::close(fd);
    return read;
  }
  // One byte more than its size, for a file that grew since its size was read.
  read.bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
  const std::optional<std::size_t> got =
      ReadAll(fd, std::span(reinterpret_cast<std::uint8_t*>(read.bytes.data()), read.bytes.size()));
  // Saved because close may change errno before the message is made.
  const int read_errno = errno;
  ::close(fd);
  if (!got) {
    read.bytes.clear();
    read.fault = ReadFault::kUnreadable;
    read.why = std::strerror(read_errno);
  } else if (*got > max_bytes) {
    // The file grew past the limit after fstat: at a limit and size of 100 the buffer holds 101
    // bytes, and filling it ends here.
    read.bytes.clear();
    read.fault = ReadFault::kTooLarge;
    read.why = "larger than " + std::to_string(max_bytes) + " bytes";
  } else {
    // Drops the spare byte, and more if the file shrank: 10 bytes read into 11 leave 10.
    read.bytes.resize(*got);
  }
  return read;
}

}  // namespace pp::durable
