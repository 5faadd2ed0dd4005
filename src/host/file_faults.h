#pragma once
// The faults of the save folder the game does not show itself: a saved game that cannot be
// written shows the game's disk error, but a checkpoint that cannot be written is kept in memory
// without a word, and the player would not know that the folder refuses to be written.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/dos_files.h"

namespace pp::host {

class FileFaultWatch {
 public:
  // The message, the first time the checkpoint could not be written; nullopt otherwise.
  std::optional<std::string> Check(const platform::DosFiles& files);

 private:
  std::uint64_t seen_ = 0;
  bool told_ = false;
};

}  // namespace pp::host
