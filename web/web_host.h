#pragma once
// The page's Host: the picture on a canvas, the speaker through WebAudio, the keyboard and a
// gamepad from the page's event handlers, the save folder written through to the browser's
// storage. It holds machine time to the page's clock by suspending the program (Asyncify), paced
// as the desktop is (host/wall_pacer.h): while nothing sounds the tab wakes once a second, and
// an input wakes it at once.
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/key_map.h"
#include "host/scan_out.h"
#include "host/speaker_stream.h"
#include "host/wall_pacer.h"
#include "program/program.h"
#include "session/session.h"

namespace pp::web {

// A frame's 0xRRGGBB pixels as the canvas takes them: R, G, B and an opaque alpha byte each.
void FrameToRgba(const host::Frame& frame, std::vector<std::uint8_t>* rgba);

class WebHost final : public host::Host {
 public:
  // The browser gets a turn at least this often, even while the program is busy.
  static constexpr double kYieldEveryMs = 30;
  // How often the session is asked whether the save folder changed.
  static constexpr double kSaveCheckEveryMs = 250;
  // While something sounds, machine time runs this far ahead of the wall clock, as on the
  // desktop: the tab wakes about 22 times a second and hands the page one buffer each time. A
  // key's effect on the sound is heard this much plus the page's own lead later (about 95 ms).
  static constexpr std::chrono::milliseconds kSoundLead{45};
  // Samples sent to the page at a time: 50 ms, a little more than a wake-up's worth.
  static constexpr std::size_t kSoundChunk = 2400;
  // How far machine time may run ahead while all is quiet: a wake-up costs a phone's battery
  // more than the tick's worth of polls it runs, and what the machine shows or sounds still
  // waits for its moment.
  static constexpr std::chrono::milliseconds kQuietLead{1000};

  explicit WebHost(std::filesystem::path save_dir);

  void PumpInput(platform::Machine& machine) override;
  void QueueSound(std::span<const platform::SpeakerEvent> events, platform::Cycles now) override;
  void PresentFrame(const platform::VideoAdapter& video) override;
  void KeepTime(platform::Cycles now) override;
  // While quiet and with nothing to hand over, until the pacer would have the page sleep.
  platform::Cycles QuietUntil(const platform::Machine& machine) override;
  // The program's words, handed to the page (web_host_words.cpp).
  void ShowWords(const host::StoryText& text) override;
  void ShowDialogue(const host::StoryDialogue& dialogue) override;
  void PointerMoved(const platform::PointerPlace& place) override;
  void LiveZones(const std::vector<platform::LiveZone>& zones) override;
  // From the page: the pointing device points at this cell of the 40 x 25 grid, and clicks there
  // when `click`.
  void Point(int row, int column, bool click);

  // From the page's handlers, while the program sleeps. Each returns whether the key reaches
  // the program, so the page leaves every other key to the browser.
  bool KeyDown(const host::KeyEvent& event);
  bool TextDown(char32_t character);
  void KeyUp();
  // The first gamepad as the game port: stick from -1 to +1, two buttons; `connected` false
  // when there is none.
  void SetGamepad(bool connected, double x, double y, bool button0, bool button1);

  // What the game waits for, told to the page as these bits whenever it changes, so its buttons
  // offer only what the game would take.
  enum GameWaitBit : int {
    kWaitsForCommand = 1,  // a command key: save, again, replay and the rest
    kLoadAllowed = 2,      // and load among them
    kSlotPrompt = 4,       // a slot digit, or Esc
    kQuitPrompt = 8,       // Y to quit, any other key to stay
    kReplayRuns = 16,      // Left and Right slow and speed the replay
    kKeyWait = 32,         // any key: a text's "press a key", the disk-error prompt
    kStoryEnd = 64,        // the story's last picture, which Esc ends
    kLoadPrompt = 128,     // the slot prompt is a load's (else a save's)
    kChoiceWait = 256,     // a dialogue's answer: a command, but no load
    // Keys given (by the page or the session's menu save or load) are still on their way to the
    // game: they, not the player, answer what it waits for now.
    kKeysQueued = 512,
  };
  // The session says what the game waits for, takes the menu's requests and reports the saves.
  void SetSession(session::Session* session) { session_ = session; }
  // The page's menu (web_host_slots.cpp): the game's own keys for a save or a load in `slot`,
  // only while the game waits for a command. A save's picture goes to the page once the save
  // folder reports the slot written, and the game's "saved" text is answered.
  bool MenuSave(int slot);
  bool MenuLoad(int slot);
  // A prompt's answer from the page's buttons (a session::Action, with its slot), refused where
  // the game's wait does not take it.
  bool Answer(int action, int slot);
  // The program the session plays, read for the episode the live zones belong to.
  void SetProgram(const Program* program) { program_ = program; }
  // The live zone a confirm at this cell would hit now (-1: none), and every live zone with its
  // rectangle on the 320 x 200 screen as lines of "ZONE LEFT TOP RIGHT BOTTOM", for the page's
  // signs; read only (web_host_words.cpp).
  int ZoneAt(int row, int column) const;
  std::string LiveZoneRects() const;

  const std::filesystem::path& save_dir() const { return save_dir_; }
  std::size_t PendingKeys() const { return pending_.size(); }
  // Writes what the program wrote to the save folder since the last check through to storage.
  void CheckSaves();

 private:
  void Press(const host::DosKey& key);
  void TellGameWait();
  // Watches each slot digit the game takes at its prompt, and tells the page what became of the
  // save or load once the game is back at a command (web_host_slots.cpp).
  void WatchSlotKey(const host::DosKey& key);
  void TellSlotOutcome();
  // The session's keys into the queue, its reports to the page.
  void RunSession();
  void FlushSound();
  // Nothing sounds, no pad is plugged in and no key is held.
  bool Quiet() const;
  // Sleeps as the pacer says, until an input if that comes first.
  void Sleep(platform::Cycles now, host::WallPacer::Clock::duration how_long);

  std::filesystem::path save_dir_;
  std::deque<host::DosKey> pending_;
  std::deque<platform::PointingEvent> pointing_;
  std::optional<host::DosKey> held_;
  host::Typematic typematic_;
  platform::Cycles machine_now_ = 0;

  bool pad_connected_ = false;
  bool pad_changed_ = false;
  double pad_x_ = 0;
  double pad_y_ = 0;
  bool pad_buttons_[2] = {false, false};

  host::Frame frame_;
  std::vector<std::uint8_t> rgba_;

  // Made at the first poll: the machine's start-up before it was never heard.
  std::optional<host::SpeakerStream> stream_;
  std::vector<std::int16_t> samples_;
  // The stream's silence is not sent: the page starts the next tone just ahead of its clock.
  bool sent_silence_ = false;

  host::WallPacer pacer_{kQuietLead, kSoundLead};
  bool clock_started_ = false;
  // Each read of the page's clock is a call out of the module: between reads, machine time
  // runs on as far as no sleep can be due, and at most kClockReadEvery.
  static constexpr platform::Cycles kClockReadEvery = platform::MillisecondsToCycles(5);
  platform::Cycles next_clock_read_ = 0;
  double last_yield_ms_ = 0;

  double last_save_check_ms_ = 0;

  session::Session* session_ = nullptr;
  const Program* program_ = nullptr;
  int told_wait_ = -1;
  // A load whose digit the game took: its slot, and whether the save folder held a saved game
  // there then.
  struct LoadWatch {
    int slot = 0;
    bool held = false;
    int episode = 0;        // the saved game's, when held
    bool answered = false;  // the game has waited for the key after its load since
  };
  std::optional<LoadWatch> load_;
  // The key given last asked for a load (c at a command), or the load prompt is up: a digit
  // given next is the load's slot.
  bool load_digit_next_ = false;
};

}  // namespace pp::web
