#include "app/sdl_host.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <system_error>
#include <utility>

#include "desktop/pad_stick.h"
#include "durable/temporary_name.h"
#include "host/png_writer.h"
#include "launcher/settings_save.h"
#include "platform/machine.h"
#include "platform/program_exit.h"
#include "slots/slot_files.h"
#include "words/translate.h"

namespace pp::app {
namespace {

using Clock = std::chrono::steady_clock;

// The window opens at a multiple of this.
constexpr int kBaseWidth = 320;
constexpr int kBaseHeight = 240;
// Title notes (a screenshot's path, the volume) stay this long.
constexpr std::chrono::seconds kNoteTime{4};
constexpr int kVolumeStep = 10;
// Without a pad open, how often the host asks whether one was plugged in.
constexpr std::chrono::seconds kPadProbeInterval{1};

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

SdlHost::SdlHost(const DesktopOptions& options, std::function<void()> on_close, std::ostream& log)
    : options_(options), on_close_(std::move(on_close)), log_(log) {
  // Screenshots a killed window left half written.
  durable::RemoveStrayTemporaries(options_.screenshot_dir, [](std::string_view name) {
    return name.starts_with("panelplay-") && name.ends_with(".png");
  });
}

std::unique_ptr<SdlHost> SdlHost::Open(const DesktopOptions& options,
                                       std::function<void()> on_close, std::ostream& log,
                                       std::string* error) {
  std::unique_ptr<SdlHost> host(new SdlHost(options, std::move(on_close), log));
  if (!host->Create(error)) return nullptr;
  return host;
}

bool SdlHost::Create(std::string* error) {
  // With SDL updating open pads itself, its wait for events polls every millisecond; the host
  // updates them at each pump instead, so the wait can block and a pad is read within a lead.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    *error = Tr("no window can be opened: {1}", {SDL_GetError()});
    return false;
  }
  // With no display SDL falls back to drawing off screen, where a player would see nothing and
  // the game would wait for keys nobody can type; say so, unless that driver was asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && asked == nullptr &&
      (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
    SDL_Quit();
    *error = Tr("there is no display to open a window on");
    return false;
  }
  // Sound and the gamepad are welcome but not needed.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    audio_ = std::make_unique<SdlAudio>(options_.settings.volume, options_.settings.mute, log_);
    // Without a device the game paces itself as in silence, and no audio thread of SDL's (the
    // sound card's hot-plug watch) wakes for sound nobody hears.
    if (!audio_->open()) {
      audio_.reset();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  } else {
    log_ << "panelplay: " << Tr("no sound ({1}); playing on without it", {SDL_GetError()}) << "\n";
  }
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    log_ << "panelplay: " << Tr("no gamepad support ({1})", {SDL_GetError()}) << "\n";
  }

  const int scale = std::clamp(options_.settings.scale, 1, 8);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("panelplay", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kBaseWidth * scale, kBaseHeight * scale, flags);
  if (window_ == nullptr) {
    *error = Tr("no window can be opened: {1}", {SDL_GetError()});
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kBaseWidth, kBaseHeight);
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
    *error = Tr("no renderer for the window: {1}", {SDL_GetError()});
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
      if (menu_.open() && HandleMenuEvent(event, &close)) continue;
      if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
        const auto [mx, my] = MenuPoint(event.button.x, event.button.y);
        if (ClickPromptButton(mx, my)) continue;
      }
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
      if (on_close_) on_close_();
      platform::Terminate(0);
    }
  }
  if (scrollback_open_) RunScrollback();
  if (!menu_.open()) keyboard_.Repeat(now, machine.console.Waiting(), &bytes);
  if (!bytes.empty()) narrator_.PlayerActed();
  for (std::uint8_t b : bytes) machine.console.PushByte(b);
  const bool session_sent = options_.session != nullptr && RunSession(machine);
  if (!bytes.empty() || session_sent || stick_changed_) pacer_.Answer(now);
  UpdateStick(machine);
  if (menu_.open()) {
    mouse_->ShowPlainCursor();
  } else {
    mouse_->UpdateCursor(options_.settings.zone_hint, options_.live_zone);
  }
  if (!note_.empty() && wall >= note_until_) {
    note_.clear();
    redraw_ = true;
  }
  if (options_.watch) {
    if (std::optional<std::string> note = options_.watch()) {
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
    case FrontEndKey::kToggleFullscreen: {
      const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
      SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      redraw_ = true;
      return;
    }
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
      SetTitle(options_.settings.mute ? Tr("sound off") : Tr("sound on"));
      return;
    }
    case FrontEndKey::kVolumeUp:
    case FrontEndKey::kVolumeDown: {
      const Settings before = options_.settings;
      const int step = key == FrontEndKey::kVolumeUp ? kVolumeStep : -kVolumeStep;
      options_.settings.volume = std::clamp(options_.settings.volume + step, 0, 100);
      options_.settings.mute = false;
      ApplySettings(before);
      SetTitle(Tr("volume {1}%", {std::to_string(options_.settings.volume)}));
      return;
    }
    case FrontEndKey::kToggleSpeech:
      ToggleSpeech();
      return;
    case FrontEndKey::kScrollback:
      scrollback_open_ = true;
      return;
  }
}

void SdlHost::OpenMenu() {
  session::Session* s = options_.session;
  menu_.Open(slots::ReadSlots(options_.save_dir), s != nullptr && s->Allows(session::Action::kSave),
             s != nullptr && s->Allows(session::Action::kLoad));
  redraw_ = true;
}

std::vector<session::PromptButton> SdlHost::PromptButtonsNow() const {
  if (options_.session == nullptr || menu_.open()) return {};
  return session::PromptButtons(options_.session->wait());
}

bool SdlHost::ClickPromptButton(int x, int y) {
  const std::vector<session::PromptButton> buttons = PromptButtonsNow();
  const session::PromptButton* button = session::PromptButtonAt(buttons, x, y);
  if (button == nullptr) return false;
  // The click answers the prompt; the game's pointer never sees it.
  options_.session->Do(button->action, button->slot);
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
  session::Session* s = options_.session;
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
    case MenuAction::Kind::kQuit:
      // At a command, the game's own quit, which asks (Esc, then Y). Elsewhere Esc means
      // something else (it abandons a prompt, shortens a replay's blink): the menu ends the game
      // as closing the window does.
      if (s == nullptr || !s->Quit()) *close = true;
      return;
  }
}

bool SdlHost::RunSession(platform::Machine& machine) {
  session::Session& s = *options_.session;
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
      std::string error;
      // A save answered at the game's own prompt has no screen kept for the slot's picture.
      if (!report->screen.rgb.empty() &&
          !slots::WriteThumbnail(options_.save_dir, report->slot, report->screen, &error)) {
        log_ << "panelplay: " << Tr("the slot's picture was not kept: {1}", {error}) << "\n";
      }
      continue;
    }
    // The game's own disk-error prompt says it too, and waits for the player's key.
    log_ << "panelplay: " << Tr("the save in slot {1} failed", {slot}) << "\n";
    menu_.SetStatus(Tr("Slot {1} was not saved", {slot}));
    note_ = Tr("The save in slot {1} failed: the save folder refused it", {slot});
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
    log_ << "panelplay: "
         << Tr("the option is used but not kept for the next start: {1}; check that the folder "
               "can be written",
               {error})
         << "\n";
  }
  if (audio_ && (now.volume != before.volume || now.mute != before.mute)) {
    audio_->SetVolume(now.volume);
    audio_->SetMute(now.mute);
  }
  if (now.mono_tint != before.mono_tint && last_video_ != nullptr) PresentFrame(*last_video_);
  redraw_ = true;
}

void SdlHost::DrawOverlay(const SDL_Rect& dst) {
  const std::vector<session::PromptButton> buttons = PromptButtonsNow();
  if (menu_.open()) {
    menu_.Draw(overlay_, options_.settings);
  } else if (!buttons.empty()) {
    DrawPromptButtons(overlay_, buttons, note_.empty() ? watch_note_ : note_);
  } else if (!note_.empty()) {
    DrawNote(overlay_, note_);
  } else if (!watch_note_.empty()) {
    DrawNote(overlay_, watch_note_);
  } else {
    ReleaseOverlay();
    return;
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
    DrawOverlay(dst);
  }
  if (scrollback_open_) scrollback_view_.Draw(renderer_, out_w, out_h, scrollback_);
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
    log_ << "panelplay: " << Tr("screenshot not taken: {1}", {SDL_GetError()}) << "\n";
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
    log_ << "panelplay: " << Tr("screenshot not written: {1}", {error}) << "\n";
    SetTitle(Tr("screenshot not written"));
    return;
  }
  log_ << "panelplay: " << Tr("screenshot {1}", {path.string()}) << "\n";
  SetTitle(Tr("screenshot {1}", {path.filename().string()}));
  note_ = Tr("Screenshot in {1}", {path.parent_path().string()});
  note_until_ = Clock::now() + kNoteTime;
  redraw_ = true;
}

void SdlHost::TellFault(const std::string& fault) {
  log_ << "panelplay: " << fault << "\n";
  note_ = Tr("Checkpoint not written: the save folder refuses it");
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
      keyboard_.holding() || controller_ != nullptr || options_.watch) {
    return 0;
  }
  return pacer_.NoSleepBefore(machine.clock.Now(), Clock::now(), Quiet());
}

void SdlHost::KeepTime(platform::Cycles now) {
  const bool quiet = Quiet();
  Sleep(now, pacer_.SleepFor(now, Clock::now(), quiet), quiet);
}

}  // namespace pp::app
