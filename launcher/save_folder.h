#pragma once
// The launcher's care of the save folder before a game: one game at a time on it, and what an
// interrupted save left behind put right.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/folder.h"

namespace pp::launcher {

// An advisory lock (flock) on a folder, held while the object lives. Two games on one save
// folder would share the checkpoint file and overwrite each other's saves.
class SaveFolderLock {
 public:
  SaveFolderLock() = default;
  ~SaveFolderLock();
  SaveFolderLock(const SaveFolderLock&) = delete;
  SaveFolderLock& operator=(const SaveFolderLock&) = delete;

  // False when another process holds the folder's lock, or when the folder cannot be opened to
  // take it (a folder the player may write but not read: a second game could not be kept out,
  // nor the leftovers of a killed one found); *held then says which. A file system without
  // locks is taken as free.
  bool Take(const std::filesystem::path& folder, bool* held = nullptr);

 private:
  int fd_ = -1;
};

// Puts right what an interrupted save left in the save folder: a slot or checkpoint file found
// only as its backup (NAME.bak, the old file moved aside) takes its name again; a leftover
// backup beside its file, and every temporary file (NAME.tmp, the new file before it took its
// place, whole or not), are removed, never loaded. Returns one line per change.
std::vector<std::string> RecoverSaveLeftovers(platform::Folder& save);

// Before a game on `save_dir`: takes `lock` and recovers leftovers, saying so on `log`. False,
// after a message, when another game holds the folder or it cannot be locked.
bool PrepareSaveFolder(const std::filesystem::path& save_dir, SaveFolderLock& lock,
                       std::ostream& log);

}  // namespace pp::launcher
