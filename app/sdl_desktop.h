#pragma once
// The desktop run: the program on the machine with an SDL window as its host.
#include <functional>
#include <ostream>

#include "app/sdl_host.h"

namespace pp::app {

// What one play of the story came to: its exit status, and whether the player asked at the
// story's end to play it again.
struct DesktopPlay {
  int status = 0;
  bool again = false;
};

// Opens the window and runs `play` in it (which binds its program and session to the host with
// SdlHost::BindPlay and runs the program to its end) for as long as the player plays again;
// returns the last play's status, or 2 when no window can be opened.
int RunDesktop(const DesktopOptions& options, const std::function<DesktopPlay(SdlHost&)>& play,
               std::ostream& log);

}  // namespace pp::app
