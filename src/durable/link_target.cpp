/*
 * Resolves symbolic links at the end of a path one hop at a time, so that each link's owner is
 * checked before its text is used. The walk ends at the first name that is no link.
 */
#include "durable/link_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace pp::durable {

namespace {
// As the kernel's own limit on links in a path.
constexpr int kMaxLinks = 40;
}  // namespace

std::optional<std::filesystem::path> LinkTarget(const std::filesystem::path& path,
                                                std::string* error) {
  std::filesystem::path at = path;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat st {};
    // A name that does not exist ends the walk too, so a link to a file not yet made gives that
    // file's name.
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    if (st.st_uid != ::geteuid() && st.st_uid != 0) {
      if (error != nullptr) {
        *error = at.string() + " is a link another user made; it is not followed";
      }
      return std::nullopt;
    }
    // readlink cuts a long text without an error, so the spare byte makes a full buffer mean a cut
    // one.
    std::vector<char> text(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t got = ::readlink(at.c_str(), text.data(), text.size());
    if (got < 0 || static_cast<std::size_t>(got) >= text.size()) {
      if (error != nullptr)
        *error = at.string() + ": " + std::strerror(got < 0 ? errno : ENAMETOOLONG);
      return std::nullopt;
    }
    const std::filesystem::path next(std::string(text.data(), static_cast<std::size_t>(got)));
    // A relative text counts from the link's own folder: /a/b holding c/d leads to /a/c/d.
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  if (error != nullptr) *error = path.string() + ": " + std::strerror(ELOOP);
  return std::nullopt;
}

}  // namespace pp::durable
