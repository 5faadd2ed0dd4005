/*
 * Requests become keys in a queue that the front end empties with TakeKeys, and a save or load
 * also leaves a pending record. Notices from the save folder only set flags; Update then compares
 * those flags, the game's wait and the keys still unread to settle each record into a report.
 * Update therefore has to be called again and again while something is pending. At most one save
 * and one load are pending at a time.
 */
#include "session/session.h"

#include <utility>

#include "format/file_names.h"
#include "interaction/end_play.h"
#include "platform/machine.h"

namespace pp::session {
namespace {

constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kF1Scan = 59;

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

bool ValidSlot(int slot) {
  return slot >= 0 && slot <= 9;
}

}  // namespace

// Splits at the first dot and compares without regard to ASCII case. The bare name and its tmp and
// bak forms give the digit, so a 3 in the digit's place gives 3; a second dot, as in .tmp.bak,
// gives -1.
int SlotOfFile(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string_view stem = name.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  const std::string_view base = kSavedGameName.name;
  const std::size_t digit = kSavedGameName.digit;
  // The length is compared first, which keeps the substr calls and stem[digit] below within the
  // name.
  if (stem.size() != base.size() || !SameText(stem.substr(0, digit), base.substr(0, digit)) ||
      !SameText(stem.substr(digit + 1), base.substr(digit + 1))) {
    return -1;
  }
  if (stem[digit] < '0' || stem[digit] > '9') return -1;
  // The game's temporary and backup copies on the way to the saved game.
  if (!extension.empty() && !SameText(extension, "tmp") && !SameText(extension, "bak")) return -1;
  // A name that ends in its dot has an empty extension too, but is not the bare name.
  if (dot != std::string_view::npos && extension.empty()) return -1;
  return stem[digit] - '0';
}

Session::Session(Program& program) : program_(program) {
  WatchSaveFolder();
}

void Session::WatchSaveFolder() {
  platform::DosFiles& files = program_.machine.files;
  if (files.save_folder() == nullptr) return;
  auto notice = std::make_unique<NoticeFolder>(files.TakeSaveFolder(),
                                               [this](const FileNotice& n) { OnNotice(n); });
  // The machine's files own the notice folder from the next line on; this pointer only serves to
  // recognise and mute it.
  notice_ = notice.get();
  files.SetSaveFolder(std::move(notice));
}

Session::~Session() {
  Detach();
  if (notice_ == nullptr) return;
  notice_->Mute();
  // Unless something was put in front of it since, the machine gets its own folder back.
  platform::DosFiles& files = program_.machine.files;
  if (files.save_folder() == notice_) {
    // Holding the taken folder keeps the notice folder alive while its inner folder is moved out
    // of it on the next line.
    std::unique_ptr<platform::Folder> taken = files.TakeSaveFolder();
    files.SetSaveFolder(notice_->TakeInner());
  }
}

void Session::ReplaceSaveFolder(std::unique_ptr<platform::Folder> folder) {
  platform::DosFiles& files = program_.machine.files;
  // Muted before SetSaveFolder lets go of it, so that nothing it does on the way out reaches the
  // session.
  if (notice_ != nullptr && files.save_folder() == notice_) notice_->Mute();
  // WatchSaveFolder returns early when there is no folder, and would otherwise leave the old
  // pointer behind.
  notice_ = nullptr;
  files.SetSaveFolder(std::move(folder));
  WatchSaveFolder();
}

void Session::Attach(host::Host& host) {
  Detach();
  driver_ = std::make_unique<host::HostDriver>(host);
  program_.machine.SetHost(driver_.get());
}

void Session::Detach() {
  if (!driver_) return;
  // The machine must drop its pointer before the driver it points to is destroyed.
  program_.machine.SetHost(nullptr);
  driver_.reset();
}

void Session::Send(std::uint8_t code) {
  keys_.push_back(host::DosKey{code, 0});
}

// Refused while another save is pending, since save_ holds just one. Slot 7 queues s and 7; the
// key that ends the "saved" text waits until UpdateSave sees the write.
bool Session::Save(int slot, const host::Frame& screen) {
  if (!ValidSlot(slot) || save_ || !Allows(Action::kSave)) return false;
  save_ = PendingSave{slot, screen};
  Send('s');
  Send(static_cast<std::uint8_t>('0' + slot));
  return true;
}

bool Session::Load(int slot) {
  if (!ValidSlot(slot) || save_ || !Allows(Action::kLoad)) return false;
  if (load_) return false;
  // The count of loads is kept from before the keys go out, so that UpdateLoad can tell a load
  // that took from a refused one.
  load_ = PendingLoad{slot, program_.keys.LoadsDone};
  Send('c');
  Send(static_cast<std::uint8_t>('0' + slot));
  Send(' ');
  return true;
}

bool Session::Quit() {
  return Do(Action::kQuit);
}

bool Session::Do(Action action, int slot) {
  if (!Allows(action)) return false;
  switch (action) {
    case Action::kSave:
      return Save(slot, {});
    case Action::kLoad:
      return Load(slot);
    case Action::kQuit:
    case Action::kCancel:
      Send(kEsc);
      return true;
    case Action::kAgain:
      Send('a');
      return true;
    case Action::kReplay:
      Send('r');
      return true;
    case Action::kMusic:
      keys_.push_back(host::DosKey{0, kF1Scan});
      return true;
    case Action::kSlotDigit:
      if (!ValidSlot(slot)) return false;
      // With a save already pending, the digit is only passed on and the pending record stays as
      // it is.
      if (wait() == Wait::kSaveSlot && !save_) {
        save_ = PendingSave{slot, {}};
        // The game is already away from its command here, so a return to one with nothing written
        // counts as failed without waiting to see it leave.
        save_->left_command = true;
        save_->from_prompt = true;
      }
      Send(static_cast<std::uint8_t>('0' + slot));
      return true;
    case Action::kYes:
      Send('Y');
      return true;
    case Action::kNo:
      Send('N');
      return true;
    case Action::kAnyKey:
      Send(' ');
      return true;
    case Action::kPlayAgain:
      // The game gets the same Esc as for quitting; only this flag tells the two apart afterwards.
      play_again_ = true;
      Send(kEsc);
      return true;
  }
  return false;
}

void Session::EndPlay() {
  // The qualifier is needed: the bare name would find this member, which takes no argument.
  pp::EndPlay(program_);
}

void Session::OnNotice(const FileNotice& notice) {
  folder_changed_ = true;
  if (!save_ || SlotOfFile(notice.name) != save_->slot) return;
  if (notice.kind == FileNotice::Kind::kFailed) save_->failed = true;
  // Only the saved game's own name counts: a temporary copy written whole is not a save yet.
  if (notice.kind == FileNotice::Kind::kWritten && notice.name.find('.') == std::string::npos) {
    save_->written = true;
  }
}

void Session::Update() {
  UpdateSave();
  UpdateLoad();
}

// Counts keys not yet taken by the front end and keys in the console the game has not read. Until
// both are gone, a game at a command may simply not have seen the request.
bool Session::KeysPending() const {
  return !keys_.empty() || !program_.machine.console.Empty();
}

// Works in two steps: first the game must be seen away from its command, then back at one with no
// keys left. Without the first step, a call made before the game reacts could report a refusal.
void Session::UpdateLoad() {
  if (!load_) return;
  const Wait now = wait();
  if (now != Wait::kCommand && now != Wait::kChoice) {
    load_->left_command = true;
  } else if (load_->left_command && !KeysPending()) {
    // With 4 loads before, a count of 5 now means the load took, and 4 still means it was refused.
    load_reports_.push_back({program_.keys.LoadsDone != load_->loads_before, load_->slot,
                             static_cast<int>(program_.story.EpisodeNumber)});
    load_.reset();
  }
}

void Session::UpdateSave() {
  if (!save_) return;
  const Wait now = wait();
  // Tested before failed, so a save that succeeds after a failed write is reported as saved.
  if (save_->written) {
    // The key for the game's "saved" text.
    reports_.push_back({SaveReport::Kind::kSaved, save_->slot, std::move(save_->screen)});
    // Copied out first because reset destroys the record.
    const bool from_prompt = save_->from_prompt;
    save_.reset();
    if (!from_prompt) Send(' ');
    return;
  }
  // After a failed write the game's file calls run on without a wait until it has either saved
  // after all or shown its disk-error prompt; that prompt's wait for a key settles it. The player
  // answers the prompt.
  const bool keys_pending = KeysPending();
  // With keys still unread, the wait may be one that a queued key is about to answer, so nothing
  // is settled yet.
  if (save_->failed && now == Wait::kKey && !keys_pending) {
    reports_.push_back({SaveReport::Kind::kFailed, save_->slot, std::move(save_->screen)});
    save_.reset();
    return;
  }
  // The game took the keys somewhere else than its save (it was no longer at a command by the
  // time they came) and is back at a command with nothing written: no save was made.
  if (now != Wait::kCommand && now != Wait::kChoice) {
    save_->left_command = true;
  } else if (save_->left_command && !keys_pending) {
    reports_.push_back({SaveReport::Kind::kFailed, save_->slot, std::move(save_->screen)});
    save_.reset();
  }
}

std::vector<host::DosKey> Session::TakeKeys() {
  std::vector<host::DosKey> keys(keys_.begin(), keys_.end());
  keys_.clear();
  return keys;
}

std::optional<SaveReport> Session::TakeReport() {
  if (reports_.empty()) return std::nullopt;
  SaveReport report = std::move(reports_.front());
  reports_.pop_front();
  return report;
}

std::optional<LoadReport> Session::TakeLoadReport() {
  if (load_reports_.empty()) return std::nullopt;
  const LoadReport report = load_reports_.front();
  load_reports_.pop_front();
  return report;
}

bool Session::TakeFolderChanged() {
  return std::exchange(folder_changed_, false);
}

}  // namespace pp::session
