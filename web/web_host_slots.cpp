// The page's menu and prompt buttons through the session: saves and loads sent as the game's own
// keys, the slot's picture kept once the save folder reports the saved game written.
#include <string>

#include "session/session.h"
#include "slots/slot_info.h"
#include "web/browser.h"
#include "web/web_host.h"

namespace pp::web {
namespace {

// What the session says the game waits for, as the page's buttons take it.
int WaitBits(const session::Session& s) {
  using session::Action;
  using session::Wait;
  const Wait wait = s.wait();
  int bits = 0;
  if (s.Allows(Action::kSave)) bits |= WebHost::kWaitsForCommand;
  if (s.Allows(Action::kLoad)) bits |= WebHost::kLoadAllowed;
  if (wait == Wait::kSaveSlot || wait == Wait::kLoadSlot) bits |= WebHost::kSlotPrompt;
  if (wait == Wait::kQuitAnswer) bits |= WebHost::kQuitPrompt;
  if (s.replay_runs()) bits |= WebHost::kReplayRuns;
  return bits;
}

}  // namespace

void WebHost::TellGameWait() {
  const int bits = session_ != nullptr ? WaitBits(*session_) : 0;
  if (bits == told_wait_) return;
  told_wait_ = bits;
  browser::GameWait(bits);
}

bool WebHost::MenuSave(int slot) {
  // Keys the player typed go first; a save behind them would find another wait.
  if (session_ == nullptr || !pending_.empty()) return false;
  return session_->Save(slot, frame_);
}

bool WebHost::MenuLoad(int slot) {
  if (session_ == nullptr || !pending_.empty()) return false;
  return session_->Load(slot);
}

void WebHost::RunSession() {
  if (session_ == nullptr) return;
  session_->Update();
  for (const host::DosKey& key : session_->TakeKeys()) pending_.push_back(key);
  while (std::optional<session::SaveReport> report = session_->TakeReport()) {
    if (report->kind == session::SaveReport::Kind::kFailed) {
      browser::SaveFailed(report->slot);
      continue;
    }
    // A save answered at the game's own prompt has no screen kept for the slot's picture.
    if (report->screen.rgb.empty()) continue;
    const host::Frame picture = slots::MakeThumbnail(report->screen);
    std::vector<std::uint8_t> rgba;
    FrameToRgba(picture, &rgba);
    browser::KeepSlotPicture(slots::ThumbnailName(report->slot), rgba.data(), picture.width,
                             picture.height);
  }
}

}  // namespace pp::web
