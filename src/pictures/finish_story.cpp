#include "pictures/finish_story.h"

#include "interaction/input.h"
#include "interaction/narration.h"
#include "interaction/pointer.h"
#include "music/music_player.h"
#include "platform/program_exit.h"

namespace pp {
namespace {

constexpr std::uint8_t kEsc = 27;
// The story's end is a normal end of the program.
constexpr int kFinishedStatus = 0;

}  // namespace

void FinishStory(Program& p) {
  // An animation (outside a replay) has hidden the pointer already; erasing it a second time
  // would paint its stale background over the last picture.
  if (p.input.PointerVisible == 1) HidePointer(p);
  NarrateEnd(p);
  p.keys.PromptWait = KeyState::Prompt::kStoryEnd;
  while (WaitKey(p) != kEsc) {
  }
  p.keys.PromptWait = KeyState::Prompt::kNone;
  RemoveMusicPlayer(p);
  p.display.Driver.RestoreTextMode(p);
  platform::Terminate(kFinishedStatus);
}

}  // namespace pp
