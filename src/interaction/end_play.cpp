/*
 * Reads the machine's own state, not separate flags, to decide what must be undone.
 */
#include "interaction/end_play.h"

#include "music/music_player.h"

namespace pp {

void EndPlay(Program& p) {
  if (p.machine.clock.GetVector(platform::kTimerTickVector).handler == &MusicTick) {
    RemoveMusicPlayer(p);
  }
  // The null test must come first, since scan_mode() is read through this pointer.
  if (p.machine.video != nullptr &&
      p.machine.video->scan_mode() != platform::ScanMode::kText80x25) {
    p.display.Driver.RestoreTextMode(p);
  }
}

}  // namespace pp
