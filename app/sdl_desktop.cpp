/*
 * Opens one window and runs the play callback in it, repeating while the callback's result asks
 * for another round.
 */
#include "app/sdl_desktop.h"

#include <memory>
#include <string>

namespace pp::app {
namespace {

constexpr int kStatusNoWindow = 2;

}  // namespace

int RunDesktop(const DesktopOptions& options, const std::function<DesktopPlay(SdlHost&)>& play,
               std::ostream& log) {
  std::string error;
  std::unique_ptr<SdlHost> host = SdlHost::Open(options, log, &error);
  if (!host) {
    log << "panelplay: " << error << " (--headless runs without a window)\n";
    return kStatusNoWindow;
  }
  for (;;) {
    // Each round gets the same host, so the window stays open between plays.
    const DesktopPlay done = play(*host);
    if (!done.again) return done.status;
  }
}

}  // namespace pp::app
