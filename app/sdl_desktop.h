#pragma once
// The desktop run: the program on the machine with an SDL window as its host.
#include <functional>
#include <ostream>

#include "app/sdl_host.h"
#include "platform/machine.h"

namespace pp::app {

// Runs `program` (the engine's entry) to its end with the desktop host bound to the machine,
// and returns its exit status; 2 when no window can be opened. `on_close` runs when the player
// closes the window, before the program ends with status 0.
int RunDesktop(platform::Machine& machine, const DesktopOptions& options,
               const std::function<int()>& program, std::function<void()> on_close,
               std::ostream& log);

}  // namespace pp::app
