/*
 * Turns the first failed write of the checkpoint into one message for the player.
 */
#include "host/file_faults.h"

#include "format/file_names.h"

namespace pp::host {

std::optional<std::string> FileFaultWatch::Check(const platform::DosFiles& files) {
  if (files.WriteFaults() == seen_) return std::nullopt;
  seen_ = files.WriteFaults();
  if (told_) return std::nullopt;
  const std::string& name = files.LastWriteFault();
  // A fault on another file is counted as seen but leaves told_ unset, so a later checkpoint fault
  // is still reported.
  if (!platform::SameName(name, kCheckpointName) &&
      !platform::SameName(name, kCheckpointTemporaryName)) {
    return std::nullopt;
  }
  told_ = true;
  std::string folder;
  if (files.save_folder() != nullptr) folder = files.save_folder()->HostRoot().string();
  return "the checkpoint could not be written" + (folder.empty() ? "" : " in " + folder) +
         "; the game keeps it in memory, and the file there is the one before";
}

}  // namespace pp::host
