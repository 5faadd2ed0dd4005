/*
 * Locks the save folder for one game and then clears up what an interrupted save left in it. The
 * order matters: the clean-up deletes temporary files, which a game still running on the folder
 * could be writing. The lock lives as long as its SaveFolderLock, so the caller must keep that
 * object until the game ends.
 */
#include "launcher/save_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "command_line/printable.h"
#include "format/file_names.h"
#include "platform/real_folder.h"
#include "words/translate.h"

namespace pp::launcher {
namespace {

// A file of the program's with the names an older save moved it through.
struct Replaced {
  std::string name;
  // Perhaps cut short, so it is deleted and never restored.
  std::string temporary;
  // The copy to go back to when the file itself is missing.
  std::string backup;
};

std::vector<Replaced> ReplacedFiles() {
  std::vector<Replaced> files;
  for (int slot = 0; slot <= 9; ++slot) {
    const std::string name = kSavedGameName.With(slot).data();
    files.push_back({name, name + ".tmp", name + ".bak"});
  }
  files.push_back({kCheckpointName, kCheckpointTemporaryName, kCheckpointBackupName});
  return files;
}

}  // namespace

// The flock goes with the open descriptor, so closing it frees the folder.
SaveFolderLock::~SaveFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

// False means refused: either the folder could not be opened, or another holder has it, and only
// then is *held true. An earlier lock of this object is let go first.
bool SaveFolderLock::Take(const std::filesystem::path& folder, bool* held) {
  if (fd_ >= 0) ::close(fd_);
  if (held != nullptr) *held = false;
  // O_CLOEXEC keeps a program started through exec from inheriting the descriptor and holding the
  // lock on.
  fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return false;
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
  // Read before close, which may change errno.
  const bool taken = errno == EWOULDBLOCK;
  if (held != nullptr) *held = taken;
  ::close(fd_);
  fd_ = -1;
  // When flock fails for another reason than a holder, this is true with fd_ at -1: the game goes
  // on without a lock.
  return !taken;
}

std::vector<std::string> RecoverSaveLeftovers(platform::Folder& save) {
  std::vector<std::string> changes;
  // New files of a game killed before they were closed: no other game runs on the folder.
  for (const std::string& name : save.List()) {
    if (platform::RealFolder::IsTemporaryName(name) && save.Remove(name)) {
      changes.push_back(Tr("removed {1}, a save that was never finished", {Printable(name)}));
    }
  }
  // Slot pictures an older front end wrote under this name and never finished.
  for (int slot = 0; slot <= 9; ++slot) {
    const std::string picture = std::string(kSavedGameName.With(slot).data()) + ".png.tmp";
    if (const std::optional<std::string> left = save.Find(picture); left && save.Remove(*left)) {
      changes.push_back(Tr("removed {1}, a slot picture that was never finished", {*left}));
    }
  }
  // With a backup and no file, the backup takes the file's name; with both, the backup goes. The
  // temporary is removed in either case.
  for (const Replaced& file : ReplacedFiles()) {
    const std::optional<std::string> name = save.Find(file.name);
    if (const std::optional<std::string> backup = save.Find(file.backup)) {
      if (!name && save.Rename(*backup, file.name)) {
        changes.push_back(
            Tr("restored {1} from {2}, left by a save that was cut short", {file.name, *backup}));
      } else if (name && save.Remove(*backup)) {
        changes.push_back(Tr("removed {1}, an old copy of {2}", {*backup, *name}));
      }
    }
    if (const std::optional<std::string> temporary = save.Find(file.temporary)) {
      if (save.Remove(*temporary)) {
        changes.push_back(Tr("removed {1}, a save that may not be whole", {*temporary}));
      }
    }
  }
  return changes;
}

bool PrepareSaveFolder(const std::filesystem::path& save_dir, SaveFolderLock& lock,
                       std::ostream& log) {
  bool held = false;
  // Take leaves the reason in errno when the open fails, and the second message prints it.
  errno = 0;
  if (!lock.Take(save_dir, &held)) {
    if (held) {
      log << "panelplay: "
          << Tr("another game is using the save folder {1}; end it first, or choose another "
                "folder with --save-dir",
                {Printable(save_dir.string())})
          << "\n";
    } else {
      log << "panelplay: "
          << Tr("cannot lock the save folder {1}: {2} (a save folder must be readable and "
                "writable); give it read permission, or choose another folder with --save-dir",
                {Printable(save_dir.string()), std::strerror(errno)})
          << "\n";
    }
    return false;
  }
  platform::RealFolder save(save_dir);
  for (const std::string& change : RecoverSaveLeftovers(save)) {
    log << "panelplay: " << Printable(save_dir.string()) << ": " << change << "\n";
  }
  return true;
}

}  // namespace pp::launcher
