#include "launcher/output_paths.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "command_line/printable.h"

namespace pp::launcher {
namespace fs = std::filesystem;

bool MakeFolder(const fs::path& dir, std::string* error) {
  const std::string shown = Printable(dir.string());
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(dir, ec)) && !fs::exists(dir, ec)) {
    *error = "cannot make the folder " + shown + ": it is a link to " +
             Printable(fs::read_symlink(dir, ec).string()) +
             ", which does not exist; make that folder or choose another";
    return false;
  }
  fs::create_directories(dir, ec);
  if (!ec && !fs::is_directory(dir, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) {
    *error = "cannot make the folder " + shown + ": " + ec.message();
    return false;
  }
  return true;
}

bool CanWriteFile(const fs::path& path, const std::string& what, std::string* error) {
  const std::string shown = Printable(path.string());
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    *error = "cannot write " + what + " " + shown + ": it is a folder";
  } else if (!fs::is_directory(folder, ec)) {
    *error = "cannot write " + what + " " + shown + ": its folder " + Printable(folder.string()) +
             (fs::exists(folder, ec) ? " is not a folder" : " does not exist");
  } else if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    *error = "cannot write " + what + " " + shown + ": its folder " + Printable(folder.string()) +
             ": " + std::strerror(errno);
  } else {
    return true;
  }
  return false;
}

}  // namespace pp::launcher
