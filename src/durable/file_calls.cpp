/*
 * Wraps write, read and fsync so that partial transfers and interrupted calls stay out of the
 * callers' way. WriteAll and ReadAll keep a running count and ask again for the rest until the
 * span is done, the file ends or a real fault comes. On nullopt errno still holds the fault, and
 * callers read it.
 */
#include "durable/file_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace pp::durable {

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
    // A write of 0 sets no errno, so it is tested first.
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

int SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  int fault = 0;
  // The fault is saved before close, which may change errno.
  if (::fsync(fd) != 0 && (errno == EIO || errno == ENOSPC || errno == EDQUOT)) fault = errno;
  ::close(fd);
  return fault;
}

}  // namespace pp::durable
