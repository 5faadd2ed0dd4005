#include "launcher/old_saves.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "command_line/printable.h"
#include "format/file_names.h"
#include "launcher/output_paths.h"

namespace pp::launcher {
namespace {

// Whether `path` is the file `st` describes: a move cut short between its two steps.
bool SameFile(const struct stat& st, const std::filesystem::path& path) {
  struct stat other {};
  return errno == EEXIST && ::lstat(path.c_str(), &other) == 0 && other.st_dev == st.st_dev &&
         other.st_ino == st.st_ino;
}

}  // namespace

std::vector<std::string> SaveFileNames() {
  std::vector<std::string> names;
  for (int slot = 0; slot <= 9; ++slot) {
    const std::string name = kSavedGameName.With(slot).data();
    names.push_back(name);
    names.push_back(name + ".png");
  }
  names.emplace_back(kCheckpointName);
  return names;
}

std::vector<std::string> MoveOldSaves(const std::filesystem::path& from,
                                      const std::filesystem::path& to, int* moved) {
  std::vector<std::string> lines;
  *moved = 0;
  for (const std::string& name : SaveFileNames()) {
    const std::filesystem::path old_path = from / name;
    const std::filesystem::path new_path = to / name;
    // Only the game's own plain files; a link or anything else there is not ours to move.
    struct stat st {};
    if (::lstat(old_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // A hard link and then the old name's removal: the link refuses a name that exists, so
    // nothing is ever overwritten, and a kill between the two leaves the file under both names.
    if (::link(old_path.c_str(), new_path.c_str()) != 0 && !SameFile(st, new_path)) {
      lines.push_back(errno == EEXIST ? Printable(old_path.string()) + " left where it is: " +
                                            Printable(new_path.string()) + " exists already"
                                      : "cannot move " + Printable(old_path.string()) + " to " +
                                            Printable(to.string()) + ": " + std::strerror(errno));
      continue;
    }
    ::unlink(old_path.c_str());
    ++*moved;
  }
  return lines;
}

bool PrepareOwnSaveFolder(const std::filesystem::path& save_dir,
                          const std::filesystem::path& old_dir, const std::string& story,
                          std::ostream& log) {
  std::string error;
  if (!MakeFolder(save_dir, &error)) {
    log << "panelplay: " << error << "\n";
    return false;
  }
  log << "panelplay: the saves of " << Printable(story) << " go into "
      << Printable(save_dir.string()) << "\n";
  std::error_code ec;
  if (!std::filesystem::is_directory(old_dir, ec) ||
      std::filesystem::equivalent(old_dir, save_dir, ec)) {
    return true;
  }
  int moved = 0;
  for (const std::string& line : MoveOldSaves(old_dir, save_dir, &moved)) {
    log << "panelplay: " << line << "\n";
  }
  if (moved > 0) {
    log << "panelplay: " << moved << (moved == 1 ? " file" : " files")
        << " of earlier saves moved from " << Printable(old_dir.string()) << "\n";
  }
  return true;
}

}  // namespace pp::launcher
