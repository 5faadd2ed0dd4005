/*
 * Looks at output places before play and puts the reason for a refusal into *error as one
 * translated sentence. MakeFolder changes the disk, while CanWriteFile only looks and neither
 * creates nor opens the file.
 */
#include "launcher/output_paths.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "command_line/printable.h"
#include "words/translate.h"

namespace pp::launcher {
namespace fs = std::filesystem;

bool MakeFolder(const fs::path& dir, std::string* error) {
  const std::string shown = Printable(dir.string());
  std::error_code ec;
  // symlink_status looks at the link itself and exists follows it, so both conditions hold only
  // for a link whose target is missing.
  if (fs::is_symlink(fs::symlink_status(dir, ec)) && !fs::exists(dir, ec)) {
    *error =
        Tr("cannot make the folder {1}: it is a link to {2}, which does not exist; make that "
           "folder or choose another",
           {shown, Printable(fs::read_symlink(dir, ec).string())});
    return false;
  }
  fs::create_directories(dir, ec);
  // The name may already belong to something that is no folder; success is reported only when a
  // folder is really there.
  if (!ec && !fs::is_directory(dir, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) {
    *error = Tr("cannot make the folder {1}: {2}", {shown, ec.message()});
    return false;
  }
  return true;
}

bool CanWriteFile(const fs::path& path, const std::string& what, std::string* error) {
  const std::string shown = Printable(path.string());
  // A bare name such as "out.wav" has an empty parent path, which the tests below could not look
  // up; "." stands for the current folder.
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    *error = Tr("cannot write {1} {2}: it is a folder", {what, shown});
  } else if (!fs::is_directory(folder, ec)) {
    *error = fs::exists(folder, ec) ? Tr("cannot write {1} {2}: its folder {3} is not a folder",
                                         {what, shown, Printable(folder.string())})
                                    : Tr("cannot write {1} {2}: its folder {3} does not exist",
                                         {what, shown, Printable(folder.string())});
  } else if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    *error = Tr("cannot write {1} {2}: its folder {3}: {4}",
                {what, shown, Printable(folder.string()), std::strerror(errno)});
  } else {
    return true;
  }
  return false;
}

}  // namespace pp::launcher
