// The page's menu and prompt buttons through the session: saves and loads sent as the game's own
// keys, the slot's picture kept once the save folder reports the saved game written, and what
// became of each save and load told to the page, which says it over the picture.
#include <string>

#include "session/session.h"
#include "slots/slot_game.h"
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
  if (wait == Wait::kLoadSlot) bits |= WebHost::kLoadPrompt;
  if (wait == Wait::kQuitAnswer) bits |= WebHost::kQuitPrompt;
  if (s.Allows(Action::kAnyKey)) bits |= WebHost::kKeyWait;
  if (wait == Wait::kStoryEnd) bits |= WebHost::kStoryEnd;
  if (wait == Wait::kChoice) bits |= WebHost::kChoiceWait;
  if (s.replay_runs()) bits |= WebHost::kReplayRuns;
  return bits;
}

bool AtCommand(session::Wait wait) {
  return wait == session::Wait::kCommand || wait == session::Wait::kChoice;
}

// What the page is told of a slot: a save or a load, and whether it was made.
enum SlotKind : int { kSaved = 0, kLoaded = 1 };

}  // namespace

void WebHost::TellGameWait() {
  int bits = session_ != nullptr ? WaitBits(*session_) : 0;
  if (!pending_.empty() || (session_ != nullptr && session_->saving())) bits |= kKeysQueued;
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

bool WebHost::Answer(int action, int slot) {
  if (session_ == nullptr || !pending_.empty()) return false;
  if (action < 0 || action > static_cast<int>(session::Action::kAnyKey)) return false;
  return session_->Do(static_cast<session::Action>(action), slot);
}

void WebHost::WatchSlotKey(const host::DosKey& key) {
  if (session_ == nullptr || key.extended()) return;
  const session::Wait wait = session_->wait();
  const bool digit = key.code >= '0' && key.code <= '9';
  if (digit && (load_digit_next_ || wait == session::Wait::kLoadSlot)) {
    const int slot = key.code - '0';
    const slots::SlotInfo info = slots::ReadSlotGame(save_dir_, slot);
    load_ = LoadWatch{slot, info.used, info.episode};
  }
  // The game's load command is c or C, and only where a load is allowed.
  load_digit_next_ =
      (key.code == 'c' || key.code == 'C') && session_->Allows(session::Action::kLoad);
}

void WebHost::TellSlotOutcome() {
  if (!load_ || session_ == nullptr) return;
  const session::Wait wait = session_->wait();
  // The game waits for a key after every load it tried: its "done" text or its disk-error prompt.
  if (wait == session::Wait::kKey) load_->answered = true;
  if (!load_->answered || !AtCommand(wait)) return;
  browser::SlotOutcome(kLoaded, load_->slot, load_->held, load_->episode);
  load_.reset();
}

void WebHost::RunSession() {
  if (session_ == nullptr) return;
  session_->Update();
  for (const host::DosKey& key : session_->TakeKeys()) pending_.push_back(key);
  TellSlotOutcome();
  while (std::optional<session::SaveReport> report = session_->TakeReport()) {
    const bool saved = report->kind == session::SaveReport::Kind::kSaved;
    browser::SlotOutcome(kSaved, report->slot, saved, 0);
    // A save answered at the game's own prompt has no screen kept for the slot's picture.
    if (!saved || report->screen.rgb.empty()) continue;
    const host::Frame picture = slots::MakeThumbnail(report->screen);
    std::vector<std::uint8_t> rgba;
    FrameToRgba(picture, &rgba);
    browser::KeepSlotPicture(slots::ThumbnailName(report->slot), rgba.data(), picture.width,
                             picture.height);
  }
}

}  // namespace pp::web
