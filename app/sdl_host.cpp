#include "app/sdl_host.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <system_error>
#include <utility>

#include "app/quiet_alsa.h"
#include "app/window_manager.h"
#include "desktop/crt_mask.h"
#include "desktop/overlay_paint.h"
#include "desktop/pad_stick.h"
#include "durable/temporary_name.h"
#include "host/png_writer.h"
#include "launcher/settings_save.h"
#include "platform/machine.h"
#include "platform/program_exit.h"
#include "session/wait_reasons.h"
#include "slots/slot_files.h"
#include "words/translate.h"

namespace pp::app {
namespace {

using Clock = std::chrono::steady_clock;

// dist/'s desktop entry's StartupWMClass.
constexpr const char* kWindowClass = "panelplay";
// The window opens at a multiple of this.
constexpr int kBaseWidth = 320;
constexpr int kBaseHeight = 240;
// Title notes (a screenshot's path, the volume) stay this long.
constexpr std::chrono::seconds kNoteTime{4};
constexpr int kVolumeStep = 10;
// Without a pad open, how often the host asks whether one was plugged in.
constexpr std::chrono::seconds kPadProbeInterval{1};
// The menu button stays this long after the mouse last moved.
constexpr std::chrono::seconds kMenuButtonTime{3};
// How long the places stay outlined, and a click nothing answered stays framed.
constexpr std::chrono::seconds kPlacesTime{2};
constexpr std::chrono::milliseconds kDeadClickTime{400};

std::optional<MenuKey> MenuKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP:
    case SDLK_KP_8:
      return MenuKey::kUp;
    case SDLK_DOWN:
    case SDLK_KP_2:
      return MenuKey::kDown;
    case SDLK_LEFT:
    case SDLK_KP_4:
      return MenuKey::kLeft;
    case SDLK_RIGHT:
    case SDLK_KP_6:
      return MenuKey::kRight;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
      return MenuKey::kEnter;
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
      return MenuKey::kBack;
    default:
      return std::nullopt;
  }
}

}  // namespace

SdlHost::SdlHost(const DesktopOptions& options, std::ostream& log) : options_(options), log_(log) {
  // Screenshots a killed window left half written.
  durable::RemoveStrayTemporaries(options_.screenshot_dir, [](std::string_view name) {
    return name.starts_with("panelplay-") && name.ends_with(".png");
  });
}

std::unique_ptr<SdlHost> SdlHost::Open(const DesktopOptions& options, std::ostream& log,
                                       std::string* error) {
  std::unique_ptr<SdlHost> host(new SdlHost(options, log));
  if (!host->Create(error)) return nullptr;
  return host;
}

void SdlHost::BindPlay(PlayBinding binding) {
  play_ = std::move(binding);
  // The last play's video memory goes with its machine.
  last_video_ = nullptr;
  shown_wait_ = session::Wait::kBusy;
  menu_.Close();
  redraw_ = true;
}

bool SdlHost::Create(std::string* error) {
  // With SDL updating open pads itself, its wait for events polls every millisecond; the host
  // updates them at each pump instead, so the wait can block and a pad is read within a lead.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  // The window's class (X11) and app id (Wayland) are the one the desktop entry names in its
  // StartupWMClass, not this program's own file name, so docks match the two.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    *error = std::string("no window can be opened: ") + SDL_GetError();
    return false;
  }
  // With no display SDL falls back to drawing off screen, where a player would see nothing and
  // the game would wait for keys nobody can type; say so, unless that driver was asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && asked == nullptr &&
      (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
    SDL_Quit();
    *error = "there is no display to open a window on";
    return false;
  }
  // Sound and the gamepad are welcome but not needed.
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    audio_ = std::make_unique<SdlAudio>(options_.settings.volume, options_.settings.mute, log_);
    // Without a device the game paces itself as in silence, and no audio thread of SDL's (the
    // sound card's hot-plug watch) wakes for sound nobody hears.
    if (!audio_->open()) {
      audio_.reset();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  } else {
    log_ << "panelplay: no sound (" << SDL_GetError() << "); playing on without it\n";
  }
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    log_ << "panelplay: no gamepad support (" << SDL_GetError() << ")\n";
  }

  const int scale = std::clamp(options_.settings.scale, 1, 8);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("panelplay", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kBaseWidth * scale, kBaseHeight * scale, flags);
  if (window_ == nullptr) {
    *error = std::string("no window can be opened: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kBaseWidth, kBaseHeight);
  if (options_.settings.fullscreen && !WindowManagerRuns(SDL_GetCurrentVideoDriver())) {
    // SDL's fullscreen needs a window manager; without one the window covers the screen itself.
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, kBaseWidth * scale, kBaseHeight * scale);
    ToggleFullscreen();
  }
  if (options_.settings.renderer == Renderer::kGpu) {
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  }
  if (renderer_ == nullptr) {
    // Straight to the window's own pixels, without a GPU driver behind them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ == nullptr) {
    *error = std::string("no renderer for the window: ") + SDL_GetError();
    return false;
  }
  SetTitle("");
  mouse_ = std::make_unique<SdlMouse>();
  if (options_.transcript != nullptr) transcript_.emplace(*options_.transcript);
  if (options_.settings.speak) narrator_.SetEnabled(StartSpeech());
  SDL_StartTextInput();
  // A black window until the program's first picture.
  Render(true);
  return true;
}

SdlHost::~SdlHost() {
  mouse_.reset();
  if (overlay_texture_ != nullptr) SDL_DestroyTexture(overlay_texture_);
  if (crt_texture_ != nullptr) SDL_DestroyTexture(crt_texture_);
  if (controller_ != nullptr) SDL_GameControllerClose(controller_);
  audio_.reset();
  frame_textures_.Forget();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlHost::SetTitle(const std::string& note) {
  std::string title = options_.title;
  if (!note.empty()) {
    title += " - " + note;
    title_note_ = true;
    title_note_until_ = Clock::now() + kNoteTime;
  } else {
    title_note_ = false;
  }
  SDL_SetWindowTitle(window_, title.c_str());
}

void SdlHost::PumpInput(platform::Machine& machine) {
  const platform::Cycles now = machine.clock.Now();
  last_machine_time_ = now;
  const Clock::time_point wall = Clock::now();
  std::vector<std::uint8_t> bytes;
  // A burst of polls after a wait needs SDL's queue pumped once, not at every poll.
  if (pump_due_ || wall - last_pump_ >= std::chrono::milliseconds(1)) {
    pump_due_ = false;
    last_pump_ = wall;
    bool close = false;
    UpdateControllers(wall);
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_TEXTINPUT && swallow_menu_text_) {
        swallow_menu_text_ = false;
        continue;
      }
      if (event.type == SDL_KEYDOWN) swallow_menu_text_ = false;
      if (event.type == SDL_MOUSEMOTION) NoteMouseMotion(event.motion.x, event.motion.y, wall);
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_LEAVE) {
        mouse_at_.reset();
      }
      if (menu_.open() && HandleMenuEvent(event, &close)) continue;
      if (HandleWindowClick(event)) continue;
      if (event.type == SDL_MOUSEBUTTONUP && swallow_prompt_click_) {
        swallow_prompt_click_ = false;
        continue;
      }
      switch (event.type) {
        case SDL_QUIT:
          close = true;
          break;
        case SDL_WINDOWEVENT:
          switch (event.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
              redraw_ = true;
              break;
            default:
              break;
          }
          keyboard_.OnEvent(event, now, &bytes);
          mouse_->OnEvent(event, PictureInWindow(), machine.pointing, &bytes);
          break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
          if (event.type == SDL_MOUSEBUTTONDOWN) narrator_.PlayerActed();
          mouse_->OnEvent(event, PictureInWindow(), machine.pointing, &bytes);
          // The pointer may follow the mouse without a key byte; its move is shown at once too.
          pacer_.Answer(now);
          break;
        case SDL_KEYDOWN:
          if (options_.trace_frames && event.key.repeat == 0) {
            key_since_present_ms_ = event.key.timestamp;
          }
          HandleFrontEndKey(keyboard_.OnEvent(event, now, &bytes));
          break;
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
          keyboard_.OnEvent(event, now, &bytes);
          break;
        case SDL_RENDER_TARGETS_RESET:
          redraw_ = true;
          break;
        case SDL_RENDER_DEVICE_RESET:
          // The textures went with the device; they are made again at the next drawing.
          frame_textures_.Forget();
          if (overlay_texture_ != nullptr) SDL_DestroyTexture(overlay_texture_);
          overlay_texture_ = nullptr;
          if (crt_texture_ != nullptr) SDL_DestroyTexture(crt_texture_);
          crt_texture_ = nullptr;
          redraw_ = true;
          break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
          HandleController(event, &bytes);
          break;
        default:
          break;
      }
    }
    if (close) {
      // Closing the window ends the program as its confirmed quit does.
      if (play_.on_close) play_.on_close();
      platform::Terminate(0);
    }
  }
  if (scrollback_open_) RunScrollback();
  if (!menu_.open()) keyboard_.Repeat(now, machine.console.Waiting(), &bytes);
  if (!bytes.empty()) narrator_.PlayerActed();
  for (std::uint8_t b : bytes) machine.console.PushByte(b);
  const bool session_sent = play_.session != nullptr && RunSession(machine);
  if (!bytes.empty() || session_sent || stick_changed_) pacer_.Answer(now);
  UpdateStick(machine);
  if (menu_.open()) {
    mouse_->ShowPlainCursor();
  } else {
    mouse_->UpdateCursor(options_.settings.zone_hint, play_.live_zone,
                         !options_.settings.game_pointer);
  }
  if (UpdateMarks(wall)) redraw_ = true;
  if (!note_.empty() && wall >= note_until_) {
    note_.clear();
    redraw_ = true;
  }
  if (play_.watch) {
    if (std::optional<std::string> note = play_.watch()) {
      watch_note_ = std::move(*note);
      redraw_ = true;
    }
  }
  if (redraw_) Render(true);
  if (title_note_ && wall >= title_note_until_) SetTitle("");
}

void SdlHost::HandleFrontEndKey(FrontEndKey key) {
  switch (key) {
    case FrontEndKey::kNone:
      return;
    case FrontEndKey::kToggleFullscreen:
      ToggleFullscreen();
      return;
    case FrontEndKey::kScreenshot:
      TakeScreenshot();
      return;
    case FrontEndKey::kMenu:
      OpenMenu();
      return;
    // The sound keys change the settings the menu shows, and are kept as its options are.
    case FrontEndKey::kToggleMute: {
      const Settings before = options_.settings;
      options_.settings.mute = !options_.settings.mute;
      ApplySettings(before);
      SetTitle(options_.settings.mute ? "sound off" : "sound on");
      return;
    }
    case FrontEndKey::kVolumeUp:
    case FrontEndKey::kVolumeDown: {
      const Settings before = options_.settings;
      const int step = key == FrontEndKey::kVolumeUp ? kVolumeStep : -kVolumeStep;
      options_.settings.volume = std::clamp(options_.settings.volume + step, 0, 100);
      options_.settings.mute = false;
      ApplySettings(before);
      SetTitle("volume " + std::to_string(options_.settings.volume) + "%");
      return;
    }
    case FrontEndKey::kToggleSpeech:
      ToggleSpeech();
      return;
    case FrontEndKey::kScrollback:
      scrollback_open_ = true;
      return;
    case FrontEndKey::kShowPlaces:
      ShowPlaces();
      return;
  }
}

void SdlHost::ToggleFullscreen() {
  if (own_fullscreen_) {
    // Back to the window as it was.
    own_fullscreen_ = false;
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  } else if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) {
    SDL_SetWindowFullscreen(window_, 0);
  } else if (WindowManagerRuns(SDL_GetCurrentVideoDriver())) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    // No window manager to make it fullscreen: the window itself covers the screen it is on,
    // without its frame; the picture is centred in it at 4:3 as in any window.
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) != 0) return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    own_fullscreen_ = true;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, screen.x, screen.y);
    SDL_SetWindowSize(window_, screen.w, screen.h);
  }
  redraw_ = true;
}

void SdlHost::OpenMenu() {
  session::Session* s = play_.session;
  menu_.Open(slots::ReadSlots(options_.save_dir), s != nullptr && s->Allows(session::Action::kSave),
             s != nullptr && s->Allows(session::Action::kLoad));
  // Why Save or Load is greyed, under the items.
  const session::Wait wait = s != nullptr ? s->wait() : session::Wait::kBusy;
  std::string why = session::WhyNot(wait, session::Action::kSave);
  if (why.empty()) why = session::WhyNot(wait, session::Action::kLoad);
  menu_.SetReason(std::move(why));
  redraw_ = true;
}

std::vector<session::PromptButton> SdlHost::PromptButtonsNow() const {
  if (play_.session == nullptr || menu_.open()) return {};
  return session::PromptButtons(play_.session->wait());
}

bool SdlHost::HandleWindowClick(const SDL_Event& event) {
  if (event.type != SDL_MOUSEBUTTONDOWN) return false;
  const auto [mx, my] = MenuPoint(event.button.x, event.button.y);
  const session::Wait wait =
      play_.session != nullptr ? play_.session->wait() : session::Wait::kBusy;
  if (event.button.button == SDL_BUTTON_RIGHT) {
    // At the story's end a right click is the Esc that ends it: it is asked for with the end's
    // own buttons instead, which it points out.
    if (wait != session::Wait::kStoryEnd) return false;
    note_ = Tr("The story has ended: Play again or Quit");
    note_until_ = Clock::now() + kNoteTime;
    redraw_ = true;
    return true;
  }
  if (event.button.button != SDL_BUTTON_LEFT) return false;
  mouse_used_ = true;
  if (menu_button_shown_ && session::kMenuButtonArea.Contains(mx, my)) {
    OpenMenu();
    swallow_prompt_click_ = true;
    return true;
  }
  if (ClickPromptButton(mx, my)) return true;
  // A click at a move that no place answers: the game takes it as it would (its pointer goes
  // there), and the window frames the cell for a moment so the player sees it fell on nothing.
  if ((wait == session::Wait::kCommand || wait == session::Wait::kChoice) && play_.live_zone) {
    const std::optional<ScreenCell> cell =
        CellAtPoint(PictureInWindow(), event.button.x, event.button.y);
    if (cell && !play_.live_zone(cell->row, cell->column)) {
      dead_click_ = cell;
      dead_click_until_ = Clock::now() + kDeadClickTime;
      redraw_ = true;
    }
  }
  return false;
}

void SdlHost::NoteMouseMotion(int x, int y, Clock::time_point wall) {
  // The first motion over the window only says where the mouse rests (the window may have
  // opened under it); the player moved it when it goes on from there.
  const std::optional<std::pair<int, int>> before = std::exchange(mouse_at_, std::pair{x, y});
  if (!before || *before == *mouse_at_) return;
  mouse_used_ = true;
  menu_button_until_ = wall + kMenuButtonTime;
  if (!menu_button_shown_) {
    menu_button_shown_ = true;
    redraw_ = true;
  }
}

bool SdlHost::UpdateMarks(Clock::time_point wall) {
  bool changed = false;
  if (menu_button_shown_ && wall >= menu_button_until_) {
    menu_button_shown_ = false;
    changed = true;
  }
  if (places_shown_ && wall >= places_until_) {
    places_shown_ = false;
    changed = true;
  }
  if (dead_click_ && wall >= dead_click_until_) {
    dead_click_.reset();
    changed = true;
  }
  return changed;
}

void SdlHost::ShowPlaces() {
  if (!play_.live_zone) return;
  places_shown_ = true;
  places_until_ = Clock::now() + kPlacesTime;
  redraw_ = true;
}

bool SdlHost::HasMarks() const {
  return menu_button_shown_ || places_shown_ || dead_click_.has_value();
}

void SdlHost::DrawMarks() {
  if (places_shown_ && play_.live_zone) DrawPlaces(overlay_, play_.live_zone);
  if (dead_click_) DrawCellFrame(overlay_, dead_click_->row, dead_click_->column);
  if (menu_button_shown_) DrawMenuButton(overlay_, Tr("Menu"));
}

bool SdlHost::ClickPromptButton(int x, int y) {
  const std::vector<session::PromptButton> buttons = PromptButtonsNow();
  const session::PromptButton* button = session::PromptButtonAt(buttons, x, y);
  if (button == nullptr) return false;
  // The click answers the prompt; the game's pointer never sees it.
  play_.session->Do(button->action, button->slot);
  swallow_prompt_click_ = true;
  narrator_.PlayerActed();
  return true;
}

std::pair<int, int> SdlHost::MenuPoint(int x, int y) const {
  const Rect r = PictureInWindow();
  if (r.w <= 0 || r.h <= 0) return {-1, -1};
  return {static_cast<int>(static_cast<long long>(x - r.x) * kMenuWidth / r.w),
          static_cast<int>(static_cast<long long>(y - r.y) * kMenuHeight / r.h)};
}

bool SdlHost::HandleMenuEvent(const SDL_Event& event, bool* close) {
  const Settings before = options_.settings;
  MenuAction action;
  switch (event.type) {
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      if (key == SDLK_F5) {
        menu_.Close();
      } else if (FrontEndKeyOf(key, event.key.keysym.mod) != FrontEndKey::kNone) {
        // The window's own keys work over the menu too.
        return false;
      } else if (const std::optional<MenuKey> menu_key = MenuKeyOf(key)) {
        action = menu_.Key(*menu_key, options_.settings);
      }
      swallow_menu_text_ = true;
      break;
    }
    case SDL_TEXTINPUT:
    case SDL_KEYUP:
    case SDL_MOUSEBUTTONUP:
      return true;
    case SDL_MOUSEMOTION: {
      const auto [x, y] = MenuPoint(event.motion.x, event.motion.y);
      menu_.Hover(x, y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN: {
      if (event.button.button == SDL_BUTTON_RIGHT) {
        action = menu_.Key(MenuKey::kBack, options_.settings);
      } else if (event.button.button == SDL_BUTTON_LEFT) {
        const auto [x, y] = MenuPoint(event.button.x, event.button.y);
        action = menu_.Click(x, y, options_.settings);
      }
      break;
    }
    default:
      return false;
  }
  ApplyMenuAction(action, close);
  if (action.kind == MenuAction::Kind::kSettings) ApplySettings(before);
  redraw_ = true;
  return true;
}

void SdlHost::ApplyMenuAction(const MenuAction& action, bool* close) {
  session::Session* s = play_.session;
  switch (action.kind) {
    case MenuAction::Kind::kNone:
    case MenuAction::Kind::kClose:
    case MenuAction::Kind::kOption:
    case MenuAction::Kind::kSettings:
      return;
    case MenuAction::Kind::kSave:
      // The game's own save, with the screen as it is now for the slot's picture.
      if (s != nullptr) s->Save(action.slot, frame_);
      return;
    case MenuAction::Kind::kLoad:
      if (s != nullptr) s->Load(action.slot);
      return;
    case MenuAction::Kind::kPlaces:
      ShowPlaces();
      return;
    case MenuAction::Kind::kQuit:
      // At a command, the game's own quit, which asks (Esc, then Y). Elsewhere Esc means
      // something else (it abandons a prompt, shortens a replay's blink): the menu ends the game
      // as closing the window does.
      if (s == nullptr || !s->Quit()) *close = true;
      return;
  }
}

bool SdlHost::RunSession(platform::Machine& machine) {
  session::Session& s = *play_.session;
  s.Update();
  const std::vector<host::DosKey> keys = s.TakeKeys();
  for (const host::DosKey& key : keys) {
    if (key.extended()) {
      machine.console.PushExtended(key.scan_code);
    } else {
      machine.console.PushByte(key.code);
    }
  }
  while (std::optional<session::SaveReport> report = s.TakeReport()) {
    const std::string slot = std::to_string(report->slot);
    if (report->kind == session::SaveReport::Kind::kSaved) {
      menu_.SetStatus("");
      note_ = Tr("Saved in slot {1}", {slot});
      note_until_ = Clock::now() + kNoteTime;
      redraw_ = true;
      std::string error;
      // A save answered at the game's own prompt has no screen kept for the slot's picture.
      if (!report->screen.rgb.empty() &&
          !slots::WriteThumbnail(options_.save_dir, report->slot, report->screen, &error)) {
        log_ << "panelplay: the slot's picture was not kept: " << error << "\n";
      }
      continue;
    }
    // The game's own disk-error prompt says it too, and waits for the player's key.
    log_ << "panelplay: the save in slot " << slot << " failed\n";
    menu_.SetStatus("Slot " + slot + " was not saved");
    note_ = "The save in slot " + slot + " failed: the save folder refused it";
    note_until_ = Clock::now() + kNoteTime;
    redraw_ = true;
  }
  while (std::optional<session::LoadReport> report = s.TakeLoadReport()) {
    const std::string slot = std::to_string(report->slot);
    if (report->loaded) {
      note_ = Tr("Loaded slot {1}: episode {2}", {slot, std::to_string(report->episode)});
    } else {
      log_ << "panelplay: slot " << slot << " was not loaded\n";
      note_ = Tr("Slot {1} was not loaded: the game could not read it", {slot});
    }
    note_until_ = Clock::now() + kNoteTime;
    redraw_ = true;
  }
  if (s.wait() != shown_wait_) {
    shown_wait_ = s.wait();
    redraw_ = true;
  }
  return !keys.empty();
}

void SdlHost::ApplySettings(const Settings& before) {
  const Settings& now = options_.settings;
  if (std::string error; !options_.config_file.empty() &&
                         !SaveChangedOptions(options_.config_file, before, now, &error)) {
    log_ << "panelplay: the option is used but not kept for the next start: " << error
         << "; check that the folder can be written\n";
  }
  if (audio_ && (now.volume != before.volume || now.mute != before.mute)) {
    audio_->SetVolume(now.volume);
    audio_->SetMute(now.mute);
  }
  if (now.mono_tint != before.mono_tint && last_video_ != nullptr) PresentFrame(*last_video_);
  redraw_ = true;
}

void SdlHost::DrawOverlay(const SDL_Rect& dst) {
  std::vector<session::PromptButton> buttons = PromptButtonsNow();
  // A "press a key" wait is answered by a click anywhere; it says so once the mouse is in use,
  // and until then leaves the picture as the keys see it.
  if (!mouse_used_) {
    std::erase_if(buttons, [](const session::PromptButton& b) { return b.whole_picture; });
  }
  if (menu_.open()) {
    menu_.Draw(overlay_, options_.settings);
  } else {
    if (!buttons.empty()) {
      DrawPromptButtons(overlay_, buttons, note_.empty() ? watch_note_ : note_);
    } else if (!note_.empty()) {
      DrawNote(overlay_, note_);
    } else if (!watch_note_.empty()) {
      DrawNote(overlay_, watch_note_);
    } else if (HasMarks()) {
      ClearOverlay(overlay_);
    } else {
      ReleaseOverlay();
      return;
    }
    DrawMarks();
  }
  if (overlay_texture_ == nullptr) {
    overlay_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, kMenuWidth, kMenuHeight);
    if (overlay_texture_ == nullptr) return;
    SDL_SetTextureBlendMode(overlay_texture_, SDL_BLENDMODE_BLEND);
  }
  SDL_UpdateTexture(overlay_texture_, nullptr, overlay_.rgb.data(),
                    kMenuWidth * static_cast<int>(sizeof(std::uint32_t)));
  SDL_SetTextureScaleMode(overlay_texture_, SDL_ScaleModeNearest);
  SDL_RenderCopy(renderer_, overlay_texture_, nullptr, &dst);
}

void SdlHost::DrawCrt(const SDL_Rect& dst) {
  const std::array<int, 3> size = {dst.w, dst.h, area_.h};
  if (crt_texture_ == nullptr || size != crt_size_) {
    if (crt_texture_ != nullptr) SDL_DestroyTexture(crt_texture_);
    crt_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     dst.w, dst.h);
    if (crt_texture_ == nullptr) return;
    const std::vector<std::uint32_t> mask = CrtMask(dst.w, dst.h, area_.h);
    SDL_UpdateTexture(crt_texture_, nullptr, mask.data(),
                      dst.w * static_cast<int>(sizeof(std::uint32_t)));
    // The layer multiplies the picture under it.
    SDL_SetTextureBlendMode(crt_texture_, SDL_BLENDMODE_MOD);
    crt_size_ = size;
  }
  SDL_RenderCopy(renderer_, crt_texture_, nullptr, &dst);
}

void SdlHost::ReleaseOverlay() {
  if (overlay_texture_ != nullptr) SDL_DestroyTexture(overlay_texture_);
  overlay_texture_ = nullptr;
  overlay_ = {};
}

void SdlHost::OpenFirstController() {
  for (int i = 0; i < SDL_NumJoysticks() && controller_ == nullptr; ++i) {
    if (!SDL_IsGameController(i)) continue;
    controller_ = SDL_GameControllerOpen(i);
    if (controller_ != nullptr) {
      controller_id_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
      log_ << "panelplay: gamepad " << SDL_GameControllerName(controller_) << "\n";
    }
  }
  stick_changed_ = true;
}

void SdlHost::HandleController(const SDL_Event& event, std::vector<std::uint8_t>* bytes) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (controller_ == nullptr) OpenFirstController();
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (controller_ != nullptr && event.cdevice.which == controller_id_) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        controller_id_ = -1;
        OpenFirstController();
      }
      return;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.which == controller_id_) stick_changed_ = true;
      return;
    default:
      break;
  }
  if (event.cbutton.which != controller_id_) return;
  const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
  switch (event.cbutton.button) {
    case SDL_CONTROLLER_BUTTON_START:
      // Esc: the quit command, and the key the story's last picture waits for.
      if (down) bytes->push_back(27);
      return;
    case SDL_CONTROLLER_BUTTON_Y:
      // Y answers the quit prompt.
      if (down) bytes->push_back('Y');
      return;
    default:
      stick_changed_ = true;
      return;
  }
}

void SdlHost::UpdateStick(platform::Machine& machine) {
  if (!stick_changed_) return;
  stick_changed_ = false;
  PadInput pad;
  bool a = false;
  bool b = false;
  if (controller_ != nullptr) {
    auto held = [this](SDL_GameControllerButton button) {
      return SDL_GameControllerGetButton(controller_, button) != 0;
    };
    pad.left_x = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX);
    pad.left_y = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY);
    pad.up = held(SDL_CONTROLLER_BUTTON_DPAD_UP);
    pad.down = held(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    pad.left = held(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    pad.right = held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    a = held(SDL_CONTROLLER_BUTTON_A);
    b = held(SDL_CONTROLLER_BUTTON_B);
  }
  const StickPosition stick = PadStick(pad);
  machine.game_port.SetStick(stick.x, stick.y);
  machine.game_port.SetButton(0, a);
  machine.game_port.SetButton(1, b);
}

void SdlHost::QueueSound(std::span<const platform::SpeakerEvent> events, platform::Cycles now) {
  if (!audio_) return;
  // A tone that starts while the machine ran ahead is not heard early either.
  if (!events.empty()) Sleep(now, pacer_.WaitBeforeOutput(now, Clock::now()), Quiet());
  audio_->Feed(events, now);
}

void SdlHost::PresentFrame(const platform::VideoAdapter& video) {
  // A change made while the machine ran ahead is shown at its moment, not early.
  Sleep(last_machine_time_, pacer_.WaitBeforeOutput(last_machine_time_, Clock::now()), Quiet());
  last_video_ = &video;
  host::ScanOut(video, frame_);
  const platform::ScanMode mode = video.scan_mode();
  area_ = host::GameArea(mode, frame_.width, frame_.height);
  mono_frame_ =
      mode == platform::ScanMode::kCga640x200x2 || video.kind() == platform::AdapterKind::kHercules;
  if (mono_frame_ && options_.settings.mono_tint != MonoTint::kWhite) {
    const std::uint32_t tint = MonoTintColour(options_.settings.mono_tint);
    for (std::uint32_t& px : frame_.rgb) {
      if (px == 0xFFFFFF) px = tint;
    }
  }
  have_frame_ = true;
  frame_textures_.Changed();
  Render(true);
  pacer_.Answered();
}

void SdlHost::Render(bool present) {
  const Uint64 render_start = SDL_GetPerformanceCounter();
  redraw_ = false;
  int out_w = 0;
  int out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  SDL_Texture* source = nullptr;
  SDL_ScaleMode source_mode = SDL_ScaleModeNearest;
  SDL_Rect dst{0, 0, 0, 0};
  SDL_Rect src{0, 0, 0, 0};
  if (have_frame_) {
    const ViewGeometry view = FitPicture(out_w, out_h, area_.w, area_.h, options_.settings.filter);
    dst = {view.picture.x, view.picture.y, view.picture.w, view.picture.h};
    source_mode = view.bilinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    // Blown up by whole pixels first where the view is bilinear, so it only softens the seams.
    int sx = view.bilinear ? view.prescale_x : 1;
    int sy = view.bilinear ? view.prescale_y : 1;
    source = frame_textures_.Source(renderer_, frame_, sx, sy);
    // Too large a texture for the renderer: the frame as it is, bilinear all the way.
    if (source == nullptr && (sx > 1 || sy > 1)) {
      sx = sy = 1;
      source = frame_textures_.Source(renderer_, frame_, 1, 1);
    }
    src = {area_.x * sx, area_.y * sy, area_.w * sx, area_.h * sy};
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (source != nullptr && dst.w > 0) {
    SDL_SetTextureScaleMode(source, source_mode);
    SDL_RenderCopy(renderer_, source, &src, &dst);
    if (options_.settings.crt) DrawCrt(dst);
    DrawOverlay(dst);
  }
  if (scrollback_open_) {
    scrollback_view_.Draw(renderer_, out_w, out_h, scrollback_,
                          Tr("Wheel or arrows scroll; a click or Esc closes"));
  }
  if (!present) return;
  SDL_RenderPresent(renderer_);
  ++presents_;
  if (options_.trace_frames) {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    const double ms = static_cast<double>(SDL_GetPerformanceCounter() - render_start) * 1000.0 /
                      static_cast<double>(SDL_GetPerformanceFrequency());
    log_ << "panelplay: frame " << presents_ << " at "
         << std::chrono::duration_cast<std::chrono::microseconds>(since_epoch).count()
         << " us, drawn in " << ms << " ms";
    if (key_since_present_ms_) {
      log_ << ", key-to-frame " << (SDL_GetTicks() - *key_since_present_ms_) << " ms";
      key_since_present_ms_.reset();
    }
    // The machine's time of the frame, to set beside the wall clock's.
    log_ << ", machine " << last_machine_time_ * 1'000'000 / platform::kPitHz << " us" << std::endl;
  }
}

Rect SdlHost::PictureInWindow() const {
  if (!have_frame_) return {};
  int out_w = 0;
  int out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  int win_w = 0;
  int win_h = 0;
  SDL_GetWindowSize(window_, &win_w, &win_h);
  if (out_w <= 0 || out_h <= 0) return {};
  const Rect r = FitPicture(out_w, out_h, area_.w, area_.h, options_.settings.filter).picture;
  auto x = [&](int v) { return static_cast<int>(static_cast<long long>(v) * win_w / out_w); };
  auto y = [&](int v) { return static_cast<int>(static_cast<long long>(v) * win_h / out_h); };
  return {x(r.x), y(r.y), x(r.x + r.w) - x(r.x), y(r.y + r.h) - y(r.y)};
}

void SdlHost::TakeScreenshot() {
  if (!have_frame_) return;
  int out_w = 0;
  int out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  const ViewGeometry view = FitPicture(out_w, out_h, area_.w, area_.h, options_.settings.filter);
  Render(false);
  // The picture as the player sees it: aspect-corrected and filtered, without the bars.
  host::Frame shot;
  shot.width = view.picture.w;
  shot.height = view.picture.h;
  shot.rgb.resize(static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height));
  const SDL_Rect rect{view.picture.x, view.picture.y, view.picture.w, view.picture.h};
  const int read = SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGB888, shot.rgb.data(),
                                        shot.width * static_cast<int>(sizeof(std::uint32_t)));
  SDL_RenderPresent(renderer_);
  if (read != 0) {
    log_ << "panelplay: screenshot not taken: " << SDL_GetError() << "\n";
    return;
  }
  for (std::uint32_t& px : shot.rgb) px &= 0xFFFFFF;

  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  std::ostringstream stem;
  stem << "panelplay-" << options_.story << "-" << std::put_time(&local, "%Y%m%d-%H%M%S");
  std::error_code ec;
  std::filesystem::create_directories(options_.screenshot_dir, ec);
  // A second shot in the same second takes the next number. Written whole, and never over
  // anything of the name taken (a file, a link, a FIFO), even one made since it was looked at.
  std::filesystem::path path = options_.screenshot_dir / (stem.str() + ".png");
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(path, ec)); ++n) {
    path = options_.screenshot_dir / (stem.str() + "-" + std::to_string(n) + ".png");
  }
  std::string error;
  if (!host::WritePng(path, shot, &error, {.replace = false})) {
    log_ << "panelplay: screenshot not written: " << error << "\n";
    SetTitle("screenshot not written");
    return;
  }
  log_ << "panelplay: screenshot " << path.string() << "\n";
  SetTitle("screenshot " + path.filename().string());
  note_ = "Screenshot in " + path.parent_path().string();
  note_until_ = Clock::now() + kNoteTime;
  redraw_ = true;
}

void SdlHost::TellFault(const std::string& fault) {
  log_ << "panelplay: " << fault << "\n";
  note_ = "Checkpoint not written: the save folder refuses it";
  note_until_ = Clock::now() + kNoteTime;
  redraw_ = true;
}

bool SdlHost::Quiet() const {
  return (!audio_ || audio_->silent()) && controller_ == nullptr && !keyboard_.holding();
}

void SdlHost::UpdateControllers(Clock::time_point wall) {
  // An open pad is read at every pump; the search for a new one costs a look at the device
  // folder, so it is made only now and then.
  if (controller_ == nullptr && wall - last_pad_probe_ < kPadProbeInterval) return;
  last_pad_probe_ = wall;
  SDL_GameControllerUpdate();
}

void SdlHost::Sleep(platform::Cycles now, Clock::duration how_long, bool quiet) {
  if (how_long <= Clock::duration::zero()) return;
  if (audio_) audio_->Flush();
  const Clock::time_point until = Clock::now() + how_long;
  for (Clock::time_point wall = Clock::now(); wall < until; wall = Clock::now()) {
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(until - wall).count();
    if (SDL_WaitEventTimeout(nullptr, static_cast<int>(ms)) == 1) {
      pump_due_ = true;
      // Nothing the machine did since it last showed or sounded anything can be told apart
      // from its having happened in less time: the input is taken at once.
      if (quiet) pacer_.Rebase(now, Clock::now());
      return;
    }
  }
  // The wait pumped SDL's queue and found it empty; the polls that follow need not again,
  // unless the pads (which the wait leaves alone) have news.
  const Clock::time_point wall = Clock::now();
  UpdateControllers(wall);
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) {
    pump_due_ = true;
  } else {
    last_pump_ = wall;
  }
}

platform::Cycles SdlHost::QuietUntil(const platform::Machine& machine) {
  // Events to take, a key's repeats, a pad, the menu, the scroll-back or a watched story: a turn
  // at every poll. Otherwise nothing reaches the machine before the pacer's next sleep, whose
  // wait takes the input: the polls up to it may go by in one step, a tune playing or not.
  if (pump_due_ || redraw_ || stick_changed_ || menu_.open() || scrollback_open_ ||
      keyboard_.holding() || controller_ != nullptr || play_.watch) {
    return 0;
  }
  return pacer_.NoSleepBefore(machine.clock.Now(), Clock::now(), Quiet());
}

void SdlHost::KeepTime(platform::Cycles now) {
  const bool quiet = Quiet();
  Sleep(now, pacer_.SleepFor(now, Clock::now(), quiet), quiet);
}

}  // namespace pp::app
