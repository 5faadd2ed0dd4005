/*
 * Moves whole files between byte vectors and the disk, returning failures as Error messages. One
 * writer uses a stream and may replace a file; the other uses POSIX calls and takes its reason
 * from errno. Neither flushes to the disk, which is left to SyncFolder.
 */
#include "kit/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "command_line/input_file.h"
#include "command_line/printable.h"

namespace pp::kit {

Result<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!ReadInputFile(path, &bytes, &error)) return Error{error};
  return bytes;
}

Result<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                const std::string& shown) {
  auto bytes = ReadFileBytes(path);
  if (bytes) return bytes;
  std::string error = bytes.error();
  const std::string full = Printable(path.string());
  // The search uses the Printable form of the path; when the message lacks it, the shown name is
  // put in front instead.
  if (const std::size_t at = error.find(full); at != std::string::npos) {
    error.replace(at, full.size(), shown);
  } else {
    error = shown + ": " + error;
  }
  return Error{error};
}

Status WriteFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return Error{"cannot create " + path.string()};
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the stream's buffer, so a write that fails only then is still caught by the
  // test after it.
  out.close();
  if (!out) return Error{"cannot write " + path.string()};
  return Ok();
}

namespace {

// Reads errno, so call it before anything else that may change it, such as close.
Error Failed(const char* what, const std::filesystem::path& path) {
  return Error{std::string("cannot ") + what + " " + path.string() + ": " + std::strerror(errno)};
}

}  // namespace

Status CreateFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) return Failed("create", path);
  std::size_t done = 0;
  // write may take fewer bytes than asked: if 4096 of 10000 go out, the next call starts at offset
  // 4096. Empty input skips the loop and leaves an empty file.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A return of 0 sets no errno, so one is supplied for the message.
      if (n == 0) errno = ENOSPC;
      const Error e = Failed("write", path);
      ::close(fd);
      return e;
    }
    done += static_cast<std::size_t>(n);
  }
  // Some file systems report a failed write only at close.
  if (::close(fd) != 0) return Failed("write", path);
  return Ok();
}

Status SyncFolder(const std::filesystem::path& folder, bool whole_disk) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Failed("open", folder);
  const bool synced = (whole_disk ? ::syncfs(fd) : ::fsync(fd)) == 0;
  // The message is built before close, which could overwrite errno.
  const Error e = synced ? Error{} : Failed("write", folder);
  ::close(fd);
  if (!synced) return e;
  return Ok();
}

}  // namespace pp::kit
