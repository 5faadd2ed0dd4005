/*
 * Swaps folders with two renames: the target moves to a hidden .old name, then the filled .new
 * folder takes the target's name. The old folder is deleted only after the second rename succeeds,
 * because until then it may have to be moved back.
 */
#include "kit/whole_folder.h"

#include <system_error>

#include <unistd.h>

namespace pp::kit {

namespace fs = std::filesystem;

Status WriteFolderWhole(const fs::path& folder,
                        const std::function<Status(const fs::path&)>& write) {
  fs::path target = folder.lexically_normal();
  // A path such as out/ has an empty filename after normalizing; its parent path, out, names the
  // folder itself.
  if (target.filename().empty()) target = target.parent_path();
  const fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string stem = "." + target.filename().string() + "." + std::to_string(getpid());
  const fs::path fresh = parent / (stem + ".new");
  const fs::path old = parent / (stem + ".old");
  std::error_code ec;
  fs::remove_all(fresh, ec);
  fs::create_directories(fresh, ec);
  if (ec) return Error{fresh.string() + ": " + ec.message()};
  if (Status s = write(fresh); !s) {
    fs::remove_all(fresh, ec);
    return s;
  }
  const bool existed = fs::exists(target, ec);
  if (existed) {
    fs::rename(target, old, ec);
    if (ec) {
      const std::string why = ec.message();
      fs::remove_all(fresh, ec);
      return Error{target.string() + ": " + why};
    }
  }
  fs::rename(fresh, target, ec);
  if (ec) {
    // The reason is copied out first, since the cleanup calls below overwrite ec.
    const std::string why = ec.message();
    if (existed) fs::rename(old, target, ec);
    fs::remove_all(fresh, ec);
    return Error{target.string() + ": " + why};
  }
  if (existed) fs::remove_all(old, ec);
  return Ok();
}

}  // namespace pp::kit
