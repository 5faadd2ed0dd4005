/*
 * Ties the life of a folder on disk to an object: Make creates both together, the other methods
 * join plain names to the folder's path, and the destructor removes everything. Failures to make
 * or open something are returned with the system's reason.
 */
#include "kit/temp_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "command_line/input_file.h"
#include "kit/file_io.h"

namespace pp::kit {

namespace fs = std::filesystem;

Result<std::unique_ptr<TempFolder>> TempFolder::Make(std::string_view prefix) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);  // $TMPDIR, else /tmp
  if (ec) return Error{"no folder for temporary files: " + ec.message()};
  // mkdtemp overwrites the six X characters in place, so this must be a writable string, and it
  // holds the real path afterwards.
  std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    return Error{"cannot make a temporary folder in " + base.string() + ": " +
                 std::strerror(errno)};
  }
  // The constructor is private, which rules out std::make_unique.
  return std::unique_ptr<TempFolder>(new TempFolder(pattern));
}

TempFolder::~TempFolder() {
  // With an error code remove_all reports failure instead of throwing, and a failed removal is
  // ignored.
  std::error_code ec;
  fs::remove_all(path_, ec);  // removes links found inside, never what they lead to
}

Result<fs::path> TempFolder::MakeFolder(const std::string& name) const {
  const fs::path path = path_ / name;
  if (::mkdir(path.c_str(), 0700) != 0) {
    return Error{"cannot make " + path.string() + ": " + std::strerror(errno)};
  }
  return path;
}

Status TempFolder::Write(const std::string& name, std::span<const std::uint8_t> bytes) const {
  return CreateFileBytes(path_ / name, bytes);
}

Status TempFolder::Write(const std::string& name, std::string_view text) const {
  return Write(name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

int TempFolder::Create(const std::string& name, std::string* error) const {
  const fs::path path = path_ / name;
  // O_EXCL makes an existing name an error. The caller owns the descriptor and must close it.
  const int fd =
      ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) *error = "cannot create " + path.string() + ": " + std::strerror(errno);
  return fd;
}

Result<std::vector<std::uint8_t>> TempFolder::Read(const std::string& name) const {
  const fs::path path = path_ / name;
  // O_NONBLOCK keeps the open from waiting for a writer if the name is a FIFO; the type is checked
  // next.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return Error{"cannot read " + path.string() + ": " + std::strerror(errno)};
  struct stat st {};
  std::vector<std::uint8_t> bytes;
  std::string error;
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // Reads only a regular file, and keeps both results so that the descriptor is closed before any
  // return.
  const bool read = regular && ReadBounded(fd, path.string(), &bytes, &error);
  ::close(fd);
  if (!regular) return Error{path.string() + " is not a regular file"};
  if (!read) return Error{error};
  return bytes;
}

}  // namespace pp::kit
