/*
 * Undoes the music and the graphics mode by testing the machine's live state, so a call with
 * neither active changes nothing.
 */
#include "desktop/close_program.h"

#include "display/driver.h"
#include "music/music_player.h"

namespace pp::app {

void EndLikeQuit(Program& p) {
  if (p.machine.clock.GetVector(platform::kTimerTickVector).handler == &MusicTick) {
    RemoveMusicPlayer(p);
  }
  if (p.machine.video != nullptr &&
      p.machine.video->scan_mode() != platform::ScanMode::kText80x25) {
    p.display.Driver.RestoreTextMode(p);
  }
}

}  // namespace pp::app
