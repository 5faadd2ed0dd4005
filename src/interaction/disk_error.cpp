#include "interaction/disk_error.h"

#include "interaction/input.h"
#include "interaction/narration.h"
#include "interaction/text.h"

namespace pp {

void ShowDiskError(Program& p) {
  ++p.disk.ErrorsShown;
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

void RetryPrompt(Program& p) {
  p.display.Driver.ClearTextWindow(p);
  ShowDiskError(p);
  WaitKey(p);
}

}  // namespace pp
