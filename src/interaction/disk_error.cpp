#include "interaction/disk_error.h"

#include "interaction/input.h"
#include "interaction/narration.h"
#include "interaction/text.h"

namespace pp {

void ShowDiskError(Program& p) {
  p.display.Driver.ClearTextWindow(p);
  // Both lines are drawn in whatever colour the last text left.
  BeginNarration(p, platform::TextPlace::kPrompt);
  SetTextCursor(p, 19, 11);
  PrintString(p, " - DISK ERROR      - ");
  SetTextCursor(p, 21, 11);
  PrintString(p, " - PRESS ANY KEY   - ");
  EndNarration(p);
  WaitKey(p);
}

std::uint16_t OpenWithRetry(Program& p, const char* name) {
  for (;;) {
    const platform::DosResult result = p.machine.files.Open(name, platform::DosAccess::kRead);
    if (result.ok()) return result.value;
    p.display.Driver.ClearTextWindow(p);
    ShowDiskError(p);
    // A second key: the prompt's own wait and this one, so an extended key's two bytes are one
    // retry.
    WaitKey(p);
  }
}

}  // namespace pp
