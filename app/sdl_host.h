#pragma once
// The desktop front end's Host: a resizable SDL window showing the picture at 4:3, the speaker
// through SDL audio, the keyboard as a PC's, a gamepad as the game port's stick. It blocks on
// input and on the wall clock, so a waiting game costs almost nothing.
#include <SDL.h>

#include <array>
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
#include "session/prompt_buttons.h"
#include "session/session.h"

namespace pp::app {

struct DesktopOptions {
  Settings settings;
  std::string story;  // named in screenshot names
  std::string title;  // the window's, naming the story
  std::filesystem::path screenshot_dir;
  // One line on the log per presented frame, for the measurements under bench/.
  bool trace_frames = false;
  // Where the game's saved games are, for the menu's slot lists and the pictures kept beside them.
  std::filesystem::path save_dir;
  // The config file the menu's options are written back to; none when empty.
  std::filesystem::path config_file;
  // Where the shown texts go as a transcript; none when null.
  std::ostream* transcript = nullptr;
};

// What one play of the story binds to the window: its session, its zones, its end when the
// window is closed, and the watch of its sources.
struct PlayBinding {
  // The session around the program: what the game waits for, the menu's requests as the game's
  // keys, the saves' reports. May be null: then the menu neither saves nor loads.
  session::Session* session = nullptr;
  // Asked for the zone hint's hand cursor and the places' outline; may be empty.
  LiveZoneProbe live_zone;
  // Runs when the player closes the window, before the program ends with status 0.
  std::function<void()> on_close;
  // Called at every input pump (--watch): a text to show over the picture until the next one
  // ("" for none), or nullopt for no change. It may throw to unwind the run (a rebuild).
  std::function<std::optional<std::string>()> watch;
};

class SdlHost final : public host::Host {
 public:
  // Makes the window; nullptr with the reason in *error when there is no display.
  static std::unique_ptr<SdlHost> Open(const DesktopOptions& options, std::ostream& log,
                                       std::string* error);
  // The play now running in the window; an empty binding between plays.
  void BindPlay(PlayBinding binding);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  void PumpInput(platform::Machine& machine) override;
  void QueueSound(std::span<const platform::SpeakerEvent> events, platform::Cycles now) override;
  void PresentFrame(const platform::VideoAdapter& video) override;
  void KeepTime(platform::Cycles now) override;
  platform::Cycles QuietUntil(const platform::Machine& machine) override;
  // On standard error, and for a while on the screen.
  void TellFault(const std::string& fault) override;
  void ShowWords(const host::StoryText& text) override;
  void ShowDialogue(const host::StoryDialogue& dialogue) override;
  void PointerMoved(const platform::PointerPlace& place) override;

 private:
  SdlHost(const DesktopOptions& options, std::ostream& log);
  bool Create(std::string* error);
  // Draws the last frame into the window at its current size; presents it unless asked not to.
  void Render(bool present);
  void HandleFrontEndKey(FrontEndKey key);
  // The menu's share of an event while it is open; false for events it leaves to the window.
  bool HandleMenuEvent(const SDL_Event& event, bool* close);
  void OpenMenu();
  // F11: SDL's fullscreen where a window manager runs, else the window made as large as the
  // screen, without its frame; and back.
  void ToggleFullscreen();
  void ApplyMenuAction(const MenuAction& action, bool* close);
  void ApplySettings(const Settings& before);
  // The session's keys to the game, and its reports: a saved slot's picture kept, a failed save
  // said. Whether it gave the game any key.
  bool RunSession(platform::Machine& machine);
  // A click on a button of the game's prompt (a slot digit, Yes or No); false when it hit none.
  bool ClickPromptButton(int x, int y);
  // A mouse event the window answers itself (the menu button, a prompt's button, a right click
  // at the story's end); true when the game is not to see it.
  bool HandleWindowClick(const SDL_Event& event);
  // The marks over the picture that come and go with time (the menu button, the outlined
  // places, a click's sign): whether one changed.
  bool UpdateMarks(std::chrono::steady_clock::time_point wall);
  void NoteMouseMotion(int x, int y, std::chrono::steady_clock::time_point wall);
  // Outlines every live place of the screen for a while (F6, the menu's Places).
  void ShowPlaces();
  bool HasMarks() const;
  void DrawMarks();
  std::vector<session::PromptButton> PromptButtonsNow() const;
  // A point of the window in the menu's own space.
  std::pair<int, int> MenuPoint(int x, int y) const;
  void DrawOverlay(const SDL_Rect& dst);
  // The CRT layer over the picture at `dst` (settings.crt), made again when its size changes.
  void DrawCrt(const SDL_Rect& dst);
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
  PlayBinding play_;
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
  SDL_Texture* crt_texture_ = nullptr;
  // The picture's width and height and the frame's lines the CRT layer was made for.
  std::array<int, 3> crt_size_{};
  // The text typed by a key the menu took is not the game's either.
  bool swallow_menu_text_ = false;
  // Nor is the release of a click on a prompt's button.
  bool swallow_prompt_click_ = false;
  // The mouse moved lately: the menu button shows until then.
  std::chrono::steady_clock::time_point menu_button_until_;
  bool menu_button_shown_ = false;
  // The mouse has been used: a "press a key" wait says a click goes on.
  bool mouse_used_ = false;
  // Where the mouse was last seen over the window.
  std::optional<std::pair<int, int>> mouse_at_;
  // Every live place outlined until then.
  std::chrono::steady_clock::time_point places_until_;
  bool places_shown_ = false;
  // The cell of a click that nothing answered, framed until then.
  std::optional<ScreenCell> dead_click_;
  std::chrono::steady_clock::time_point dead_click_until_;
  // The prompt whose buttons are shown, to redraw when it changes.
  session::Wait shown_wait_ = session::Wait::kBusy;
  const platform::VideoAdapter* last_video_ = nullptr;
  // A note over the bottom of the picture (a screenshot's folder) until this time.
  std::string note_;
  std::chrono::steady_clock::time_point note_until_;
  // What the watch last said (a build's errors), shown while no other note is.
  std::string watch_note_;
  platform::Cycles last_machine_time_ = 0;

  // Fullscreen made by the window itself (no window manager), and the window it came from.
  bool own_fullscreen_ = false;
  SDL_Rect windowed_{0, 0, 0, 0};

  SDL_GameController* controller_ = nullptr;
  SDL_JoystickID controller_id_ = -1;
  bool stick_changed_ = true;

  // Key-to-frame latency for the trace: SDL's timestamp of the newest key since the last frame
  // (a key that changes nothing on screen has no frame of its own).
  std::optional<Uint32> key_since_present_ms_;

  host::WallPacer pacer_{host::WallPacer::kQuietLead, SdlAudio::kLead};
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
