/*
 * Builds the new contents in a hidden sibling folder, flushes them, and swaps them in by renames.
 * Siblings share the target's parent, so the renames stay in one folder. The old folder waits
 * under a second sibling name until the new one is in place, which lets a failed step try to put
 * it back. Both names carry the process id, and LeftBehindFolders takes the same names apart to
 * find what dead processes left.
 */
#include "kit/whole_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "kit/file_io.h"

namespace pp::kit {

namespace fs = std::filesystem;

namespace {

// A trailing slash leaves filename() empty, and the sibling names are built from it: "data/out/"
// becomes "data/out".
fs::path Target(const fs::path& folder) {
  fs::path target = folder.lexically_normal();
  if (target.filename().empty()) target = target.parent_path();
  return target;
}

// A bare name such as "out" has no parent, and an empty path could be neither created nor listed.
fs::path Parent(const fs::path& target) {
  return target.parent_path().empty() ? fs::path(".") : target.parent_path();
}

// ".NAME.PID." of the folders a process writes beside NAME.
std::string Stem(const fs::path& target, long pid) {
  return "." + target.filename().string() + "." + std::to_string(pid) + ".";
}

}  // namespace

Status WriteFolderWhole(const fs::path& folder, const std::function<Status(const fs::path&)>& write,
                        const std::function<Status(const fs::path&)>& replaceable,
                        const std::string& last) {
  const fs::path target = Target(folder);
  const fs::path parent = Parent(target);
  // For "data/out" and process 512 these are "data/.out.512.new" and "data/.out.512.old".
  const std::string stem = Stem(target, getpid());
  const fs::path fresh = parent / (stem + "new");
  const fs::path old = parent / (stem + "old");
  std::error_code ec;
  fs::create_directories(parent, ec);
  // Made here and now, or not used: a folder already of that name is not this build's.
  if (!ec && !fs::create_directory(fresh, ec) && !ec) {
    // create_directory reports an existing folder by returning false with no error, so the error
    // is made here.
    ec = std::make_error_code(std::errc::file_exists);
  }
  // Returns without give_up, which would remove a folder this call did not make.
  if (ec) return Error{fresh.string() + ": " + ec.message()};
  const auto give_up = [&](Status s) {
    RemoveFolder(fresh, last);
    return s;
  };
  if (Status s = write(fresh); !s) return give_up(s);
  // Its files last once it has taken the old one's place.
  if (Status s = SyncFolder(fresh, true); !s) return give_up(s);
  const bool existed = fs::exists(fs::symlink_status(target, ec));
  if (existed) {
    // From here until fresh is moved in, nothing has the target's name. A kill in between leaves
    // the old contents under the "old" name only.
    if (Status s = MoveFolderNoReplace(target, old); !s) return give_up(s);
    if (Status s = replaceable(old); !s) {
      (void)MoveFolderNoReplace(old, target);
      return give_up(s);
    }
  }
  if (Status s = MoveFolderNoReplace(fresh, target); !s) {
    if (existed) (void)MoveFolderNoReplace(old, target);
    return give_up(s);
  }
  if (existed) RemoveFolder(old, last);
  (void)SyncFolder(parent);
  return Ok();
}

Status MoveFolderNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return Ok();
  // EINVAL and ENOSYS are taken to mean that the flag is not supported, and only they lead to the
  // plain rename below. Any other error, EEXIST among them, is final.
  if (errno != EINVAL && errno != ENOSYS) {
    return Error{to.string() + ": " + std::generic_category().message(errno)};
  }
  std::error_code ec;
  // A plain rename would replace an empty folder, hence this look first. symlink_status makes even
  // a dangling link count as taken.
  if (fs::exists(fs::symlink_status(to, ec))) {
    return Error{to.string() + ": " + std::make_error_code(std::errc::file_exists).message()};
  }
  fs::rename(from, to, ec);
  if (ec) return Error{to.string() + ": " + ec.message()};
  return Ok();
}

void RemoveFolder(const fs::path& folder, const std::string& last) {
  std::error_code ec;
  // A link is removed, never what it leads to.
  if (!fs::is_directory(fs::symlink_status(folder, ec))) {
    fs::remove(folder, ec);
    return;
  }
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::end(it); it.increment(ec)) {
    if (it->path().filename() != last) fs::remove_all(it->path(), ec);
  }
  // Takes the entry the loop skipped, then the folder itself.
  fs::remove_all(folder, ec);
}

std::vector<LeftBehind> LeftBehindFolders(const fs::path& folder) {
  const fs::path target = Target(folder);
  const std::string prefix = "." + target.filename().string() + ".";
  std::vector<LeftBehind> found;
  std::error_code ec;
  for (auto it = fs::directory_iterator(Parent(target), ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The shortest ending that can match is five characters, as in "1.new".
    if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = name.substr(prefix.size());
    const std::size_t dot = rest.find('.');
    const std::string digits = rest.substr(0, dot);
    const std::string kind = dot == std::string::npos ? "" : rest.substr(dot + 1);
    // ".out.512.old" splits into digits "512" and kind "old". Nine digits at most keep std::stol
    // from throwing, since 999999999 fits any long.
    if (digits.empty() || digits.size() > 9 || (kind != "new" && kind != "old") ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    const long pid = std::stol(digits);
    // Only a process that is gone: a build still running (another user's too) keeps its own.
    // This process writes nothing beside the folder yet, so one of its id is a dead one's.
    if (pid != getpid() && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) continue;
    // is_directory follows links, so the second test is what keeps a link to a folder out.
    if (!it->is_directory(ec) || it->is_symlink(ec)) continue;
    found.push_back({it->path(), kind == "old"});
  }
  return found;
}

}  // namespace pp::kit
