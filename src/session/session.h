#pragma once
// The session around the engine that every front end shares: it binds the program and its
// machine to a front end's Host, says what the game waits for and what that allows, turns a
// front end's requests (save in a slot, load, quit, again, replay, music, a prompt's answer)
// into the game's own keys, so that what the game writes stays the game's, and reports what
// became of a save from the save folder itself.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "host/key_map.h"
#include "host/scan_out.h"
#include "program/program.h"
#include "session/game_wait.h"
#include "session/notice_folder.h"

namespace pp::session {

struct SaveReport {
  enum class Kind : std::uint8_t { kSaved, kFailed };
  Kind kind = Kind::kSaved;
  int slot = 0;
  // The screen as it was when the save was asked for, before the game's slot prompt: the
  // picture a front end keeps beside the slot.
  host::Frame screen;
};

// What became of a load the session asked for: the game took the slot, or it refused it (no
// such file, a short file, a position it cannot play).
struct LoadReport {
  bool loaded = false;
  int slot = 0;
  // The episode the game is in after it, the loaded one when it took.
  int episode = 0;
};

class Session {
 public:
  // Puts the notice folder in front of the machine's save folder (when it has one).
  explicit Session(Program& program);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Makes `host` the machine's host until Detach or the session's end.
  void Attach(host::Host& host);
  void Detach();

  Wait wait() const { return WaitOf(program_); }
  bool Allows(Action action) const { return session::Allows(wait(), action); }
  bool replay_runs() const { return ReplayRuns(program_); }
  // A save asked for is under way: its report is still to come.
  bool saving() const { return save_.has_value(); }

  // The machine's save folder becomes `folder`, with the notices in front of it as before (a
  // game played again on a copy of its folder gets the real one back).
  void ReplaceSaveFolder(std::unique_ptr<platform::Folder> folder);

  // Each is refused (false) where the game's wait does not take it. A save sends s and the
  // slot digit, and once the game has written the slot, the key that ends its "saved" text.
  bool Save(int slot, const host::Frame& screen);
  // c, the digit, and a key for the "loaded" text.
  bool Load(int slot);
  // At a command, Esc: the game's own quit, which asks first; at the story's end, the Esc it
  // waits for. Elsewhere refused: a front end that must end then calls EndPlay.
  bool Quit();
  // A slot digit given at the game's save prompt is reported as a save too (with no screen,
  // and the game's "saved" text left for the player's key, as the keys themselves would).
  bool Do(Action action, int slot = 0);

  // Play again was picked at the story's end: once the program has ended, the front end starts
  // the story again.
  bool play_again() const { return play_again_; }

  // The tune off the tick, text mode back: what the confirmed quit does, for a front end that
  // ends the program itself (its window closed). It then ends the program with status 0.
  void EndPlay();

  // Called at each of the host's input pumps: the save folder's notices become reports.
  void Update();
  // The keys to give the game, in order, taken.
  std::vector<host::DosKey> TakeKeys();
  std::optional<SaveReport> TakeReport();
  // Reports of loads, once the game is back at a command after one.
  std::optional<LoadReport> TakeLoadReport();
  // Whether any file of the save folder was written or removed since the last call: a front
  // end that keeps the folder elsewhere too (the page's storage) copies it then.
  bool TakeFolderChanged();

 private:
  void OnNotice(const FileNotice& notice);
  void Send(std::uint8_t code);
  void WatchSaveFolder();
  void UpdateSave();
  void UpdateLoad();
  bool KeysPending() const;

  Program& program_;
  NoticeFolder* notice_ = nullptr;
  std::unique_ptr<host::HostDriver> driver_;
  std::deque<host::DosKey> keys_;
  std::deque<SaveReport> reports_;
  bool folder_changed_ = false;
  bool play_again_ = false;

  struct PendingSave {
    int slot = 0;
    host::Frame screen;
    bool failed = false;   // a write of the slot's files failed
    bool written = false;  // the slot's saved game took its name
    bool left_command = false;
    bool from_prompt = false;  // the player answered the game's own prompt
  };
  std::optional<PendingSave> save_;

  struct PendingLoad {
    int slot = 0;
    std::uint16_t loads_before = 0;
    bool left_command = false;
  };
  std::optional<PendingLoad> load_;
  std::deque<LoadReport> load_reports_;
};

// The slot whose saved game (or its temporary or backup copy) the file of this name is; -1 for
// any other file.
int SlotOfFile(std::string_view name);

}  // namespace pp::session
