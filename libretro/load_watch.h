#pragma once
// What became of a load from one of the game's own slots, for the front end's messages: the
// digit given at the game's load prompt, then either the disk-error prompt (it failed) or the
// game's "loaded" text. The game itself says only the latter, on its screen.
#include <optional>
#include <span>

#include "libretro/core_game.h"
#include "session/session.h"

namespace pp::libretro {

struct LoadReport {
  int slot = 0;
  bool failed = false;
};

class LoadWatch {
 public:
  // Before a frame: the inputs the game is given in it, and where it waits.
  void Before(std::span<const InputEvent> inputs, const Program* program, session::Wait wait);
  // After it: a report once the load's outcome is known.
  std::optional<LoadReport> After(const Program* program, session::Wait wait);

 private:
  std::optional<int> slot_;
  std::uint32_t errors_ = 0;
};

}  // namespace pp::libretro
