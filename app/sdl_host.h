#pragma once
// The desktop front end's Host: a resizable SDL window showing the picture at 4:3, the speaker
// through SDL audio, the keyboard as a PC's, a gamepad as the game port's stick. It blocks on
// input and on the wall clock, so a waiting game costs almost nothing.
#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/sdl_audio.h"
#include "app/sdl_frame_textures.h"
#include "app/sdl_keyboard.h"
#include "app/sdl_mouse.h"
#include "app/sdl_scrollback_view.h"
#include "desktop/menu.h"
#include "desktop/scrollback.h"
#include "desktop/view_geometry.h"
#include "desktop/window_settings.h"
#include "host/host.h"
#include "host/scan_out.h"
#include "host/speech.h"
#include "host/transcript.h"
#include "host/wall_pacer.h"

namespace pp::app {

struct DesktopOptions {
  Settings settings;
  std::string story;  // named in screenshot names
  std::string title;  // the window's, naming the story
  std::filesystem::path screenshot_dir;
  // One line on the log per presented frame, for the measurements under bench/.
  bool trace_frames = false;
  // Asked for the zone hint's hand cursor; may be empty.
  LiveZoneProbe live_zone;
  // Where the game's saved games are, for the menu's slot lists and the pictures kept beside them.
  std::filesystem::path save_dir;
  // The config file the menu's options are written back to; none when empty.
  std::filesystem::path config_file;
  // What the game waits for now: the menu sends the save and load keys only while it waits for a
  // command (and the load key only where it may load). May be empty: then never.
  struct GameWait {
    bool command = false;
    bool load = false;
  };
  std::function<GameWait()> game_wait;
  // Where the shown texts go as a transcript; none when null.
  std::ostream* transcript = nullptr;
  // Called at every input pump (--watch): a text to show over the picture until the next one
  // ("" for none), or nullopt for no change. It may throw to unwind the run (a rebuild).
  std::function<std::optional<std::string>()> watch;
};

class SdlHost final : public host::Host {
 public:
  // Makes the window; nullptr with the reason in *error when there is no display.
  // `on_close` runs when the player closes the window, before the program ends with status 0.
  static std::unique_ptr<SdlHost> Open(const DesktopOptions& options,
                                       std::function<void()> on_close, std::ostream& log,
                                       std::string* error);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  void PumpInput(platform::Machine& machine) override;
  void QueueSound(std::span<const platform::SpeakerEvent> events, platform::Cycles now) override;
  void PresentFrame(const platform::VideoAdapter& video) override;
  void KeepTime(platform::Cycles now) override;
  // On standard error, and for a while on the screen.
  void TellFault(const std::string& fault) override;
  void ShowWords(const host::StoryText& text) override;
  void ShowDialogue(const host::StoryDialogue& dialogue) override;
  void PointerMoved(const platform::PointerPlace& place) override;

 private:
  SdlHost(const DesktopOptions& options, std::function<void()> on_close, std::ostream& log);
  bool Create(std::string* error);
  // Draws the last frame into the window at its current size; presents it unless asked not to.
  void Render(bool present);
  void HandleFrontEndKey(FrontEndKey key);
  // The menu's share of an event while it is open; false for events it leaves to the window.
  bool HandleMenuEvent(const SDL_Event& event, std::vector<std::uint8_t>* bytes, bool* close);
  void OpenMenu();
  void ApplyMenuAction(const MenuAction& action, std::vector<std::uint8_t>* bytes, bool* close);
  void ApplySettings(const Settings& before);
  // Once the game has written the slot a menu save asked for: keeps its picture and sends the key
  // that ends the game's "saved" text.
  void FinishMenuSave(platform::Machine& machine, std::vector<std::uint8_t>* bytes);
  // A point of the window in the menu's own space.
  std::pair<int, int> MenuPoint(int x, int y) const;
  void DrawOverlay(const SDL_Rect& dst);
  // Frees the overlay's pixels and texture (2.4 MB) while nothing is drawn over the picture.
  void ReleaseOverlay();
  void HandleController(const SDL_Event& event, std::vector<std::uint8_t>* bytes);
  void OpenFirstController();
  void UpdateStick(platform::Machine& machine);
  void TakeScreenshot();
  // Where the picture lies in window coordinates (the mouse's), which differ from the renderer's
  // pixels on a high-density display.
  Rect PictureInWindow() const;
  // Nothing sounds, no pad is open and no key is held: the machine may run further ahead.
  bool Quiet() const;
  // Sleeps as the pacer says; an event cuts the sleep short (and, while quiet, is the present).
  void Sleep(platform::Cycles now, host::WallPacer::Clock::duration how_long, bool quiet);
  // Reads the pads, and without one looks for a new one now and then.
  void UpdateControllers(std::chrono::steady_clock::time_point wall);
  void SetTitle(const std::string& note);
  // Connects to the speech service the first time it is wanted; says once when it can't.
  bool StartSpeech();
  void ToggleSpeech();
  // Shows the scroll-back and handles its keys until it is closed; the game waits meanwhile.
  void RunScrollback();

  DesktopOptions options_;
  std::function<void()> on_close_;
  std::ostream& log_;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SdlFrameTextures frame_textures_;
  host::Frame frame_;
  // The part of frame_ that is shown: the game's screen, without the raster's unused border.
  host::Area area_;
  bool have_frame_ = false;
  bool mono_frame_ = false;
  bool redraw_ = false;
  std::uint64_t presents_ = 0;

  std::unique_ptr<SdlAudio> audio_;
  SdlKeyboard keyboard_;
  std::unique_ptr<SdlMouse> mouse_;

  Menu menu_;
  host::Frame overlay_;
  SDL_Texture* overlay_texture_ = nullptr;
  // The text typed by a key the menu took is not the game's either.
  bool swallow_menu_text_ = false;
  struct MenuSave {
    int slot = 0;
    host::Frame screen;  // as it was when the save was picked, before the game's prompt
    std::optional<std::filesystem::file_time_type> before;
    std::chrono::steady_clock::time_point until;
  };
  std::optional<MenuSave> menu_save_;
  const platform::VideoAdapter* last_video_ = nullptr;
  // A note over the bottom of the picture (a screenshot's folder) until this time.
  std::string note_;
  std::chrono::steady_clock::time_point note_until_;
  // What the watch last said (a build's errors), shown while no other note is.
  std::string watch_note_;
  platform::Cycles last_machine_time_ = 0;

  SDL_GameController* controller_ = nullptr;
  SDL_JoystickID controller_id_ = -1;
  bool stick_changed_ = true;

  // Key-to-frame latency for the trace: SDL's timestamp of the newest key since the last frame
  // (a key that changes nothing on screen has no frame of its own).
  std::optional<Uint32> key_since_present_ms_;

  host::WallPacer pacer_;
  std::chrono::steady_clock::time_point last_pad_probe_;
  // SDL's event queue needs pumping: an event woke the wait, or time went by since the last pump.
  bool pump_due_ = true;
  std::chrono::steady_clock::time_point last_pump_;

  std::chrono::steady_clock::time_point title_note_until_;
  bool title_note_ = false;

  std::optional<host::Transcript> transcript_;
  std::unique_ptr<host::SpeechSink> speech_;
  bool speech_tried_ = false;
  host::Narrator narrator_{nullptr, false};
  Scrollback scrollback_;
  SdlScrollbackView scrollback_view_;
  bool scrollback_open_ = false;
};

}  // namespace pp::app
