// The libretro entry points: the launcher's plan for the content given, one CoreGame played a
// frame per retro_run, its inputs logged for save states, which load from the game's moments.
#include <libretro.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "format/adapters.h"
#include "format/file_names.h"
#include "format/world_records.h"
#include "launcher/options.h"
#include "launcher/run_plan.h"
#include "launcher/save_folder.h"
#include "launcher/story_identity.h"
#include "launcher/story_source.h"
#include "libretro/core_game.h"
#include "libretro/core_input.h"
#include "libretro/core_language.h"
#include "libretro/load_watch.h"
#include "libretro/pad_prompts.h"
#include "libretro/state_file.h"
#include "libretro/zone_hint.h"
#include "platform/memory_folder.h"
#include "platform/real_folder.h"
#include "session/session.h"
#include "version/version.h"
#include "words/translate.h"

namespace {

using namespace pp;
using namespace pp::libretro;

retro_environment_t environ_cb;
retro_video_refresh_t video_cb;
retro_audio_sample_batch_t audio_batch_cb;
retro_input_poll_t input_poll_cb;
retro_input_state_t input_state_cb;
retro_log_printf_t log_cb;

// More than the run-ahead RetroArch offers (6 frames).
constexpr int kWholeFramesAfterLoad = 8;

struct Core {
  std::unique_ptr<launcher::RunPlan> plan;
  GameStart start;
  std::unique_ptr<CoreGame> game;
  StateLog log;
  // The history of the game played (state_file.h): from its start, and up to now.
  std::uint64_t history_start = 0;
  std::uint64_t history = 0;
  bool states_off = false;
  std::vector<InputEvent> keys;  // from the keyboard callback, for the next frame
  PadState pad;                  // as the game was last given it
  PadPrompts prompts;
  LoadWatch load_watch;
  bool pointer_pressed = false;
  bool mouse_pressed = false;
  bool mouse_right = false;
  char adapter_said = 0;
  std::string content;  // the path given, empty for none
  int mouse_x = 0;
  int mouse_y = 0;
  Cell mouse_cell{-1, -1};
  bool can_dupe = false;
  // Frames handed whole, not as repeats, after a start or a state loaded: run-ahead loads a
  // state every frame and shows only the last of the frames it runs, so a repeat there would
  // repeat a frame the front end never kept (RetroArch 1.14 then crashes on a screenshot).
  int whole_frames = kWholeFramesAfterLoad;
  bool tune = true;
  bool touch = true;
  bool zone_hint = false;
  std::optional<HintRect> hint;  // the zone outlined in the picture last handed
  int width = 0;
  int height = 0;
  std::vector<std::int16_t> stereo;
  std::vector<std::uint32_t> picture;  // the frame last handed to the front end
};
Core* core = nullptr;

void Log(retro_log_level level, const std::string& text) {
  if (log_cb != nullptr) log_cb(level, "%s\n", text.c_str());
}

void Say(const std::string& text) {
  Log(RETRO_LOG_INFO, text);
  retro_message message{text.c_str(), 180};
  if (environ_cb != nullptr) environ_cb(RETRO_ENVIRONMENT_SET_MESSAGE, &message);
}

const char* Variable(const char* key) {
  retro_variable var{key, nullptr};
  if (environ_cb != nullptr && environ_cb(RETRO_ENVIRONMENT_GET_VARIABLE, &var)) return var.value;
  return nullptr;
}

void ReadOptions() {
  if (core == nullptr) return;
  const char* tune = Variable("panelplay_tune");
  core->tune = tune == nullptr || std::strcmp(tune, "on") == 0;
  const char* hint = Variable("panelplay_zone_hint");
  core->zone_hint = hint != nullptr && std::strcmp(hint, "on") == 0;
  const char* pointer = Variable("panelplay_pointer");
  core->touch = pointer == nullptr || std::strcmp(pointer, "touch") == 0;
  // The adapter is the game's from its start; another is taken at the next start.
  const char* adapter = Variable("panelplay_adapter");
  if (!core->plan || adapter == nullptr || adapter == core->plan->options.adapter) {
    core->adapter_said = 0;
  } else if (*adapter != core->adapter_said) {
    core->adapter_said = *adapter;
    Say(Tr("panelplay: the adapter becomes {1} when the game is next started (Restart)",
           {adapter}));
  }
}

retro_core_option_v2_definition option_definitions[] = {
    {"panelplay_adapter",
     "Display adapter (next start)",
     nullptr,
     "The display adapter the game runs on. Applied when the game is next started.",
     nullptr,
     nullptr,
     {{nullptr, nullptr}},  // the adapters' catalogue's, filled in by SetOptions
     nullptr},
    {"panelplay_tune",
     "Tune",
     nullptr,
     "Play the speaker's sound.",
     nullptr,
     nullptr,
     {{"on", nullptr}, {"off", nullptr}, {nullptr, nullptr}},
     "on"},
    {"panelplay_zone_hint",
     "Zone hint",
     nullptr,
     "While the game waits for a command or a choice, outline the zone under its pointer that a "
     "confirm would act on. Drawn over the picture only.",
     nullptr,
     nullptr,
     {{"off", nullptr}, {"on", nullptr}, {nullptr, nullptr}},
     "off"},
    {"panelplay_pointer",
     "Pointer device",
     nullptr,
     "Touch: a tap points at a cell and confirms there. Mouse: the mouse moves the pointer and "
     "its left button confirms.",
     nullptr,
     nullptr,
     {{"touch", "Touch screen"}, {"mouse", "Mouse"}, {nullptr, nullptr}},
     "touch"},
    {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, {{nullptr, nullptr}}, nullptr},
};
retro_core_option_v2_category option_categories[] = {{nullptr, nullptr, nullptr}};
retro_core_options_v2 options_v2 = {option_categories, option_definitions};

// The adapter option's values, one per adapter of the catalogue.
void FillAdapterOption() {
  static_assert(kAdapters.size() < RETRO_NUM_CORE_OPTION_VALUES_MAX);
  static std::array<char[2], kAdapters.size()> letters{};
  retro_core_option_v2_definition& option = option_definitions[0];
  for (std::size_t i = 0; i < kAdapters.size(); ++i) {
    letters[i][0] = kAdapters[i].letter;
    option.values[i] = {letters[i], kAdapters[i].name};
  }
  option.values[kAdapters.size()] = {nullptr, nullptr};
  option.default_value = letters[0];
}

void SetOptions() {
  FillAdapterOption();
  unsigned version = 0;
  if (environ_cb(RETRO_ENVIRONMENT_GET_CORE_OPTIONS_VERSION, &version) && version >= 2) {
    environ_cb(RETRO_ENVIRONMENT_SET_CORE_OPTIONS_V2, &options_v2);
    return;
  }
  static const std::string adapters =
      "Display adapter (next start); " + JoinAdapterLetters("|", "|");
  static const retro_variable variables[] = {
      {"panelplay_adapter", adapters.c_str()},
      {"panelplay_tune", "Tune; on|off"},
      {"panelplay_zone_hint", "Zone hint; off|on"},
      {"panelplay_pointer", "Pointer device; touch|mouse"},
      {nullptr, nullptr},
  };
  environ_cb(RETRO_ENVIRONMENT_SET_VARIABLES, const_cast<retro_variable*>(variables));
}

void SetInputDescriptors() {
  static const retro_input_descriptor descriptors[] = {
      {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_LEFT,
       "Pointer left; the slot before at a slot prompt"},
      {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_UP, "Pointer up"},
      {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_DOWN, "Pointer down"},
      {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_RIGHT,
       "Pointer right; the slot after at a slot prompt"},
      {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_A,
       "Confirm (button 1); at a prompt, the slot chosen or Yes"},
      {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_B, "Button 2; at a prompt, cancel or No"},
      {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_START, "Esc (quit, leave)"},
      {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_Y, "Yes to the quit prompt"},
      {0, RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_LEFT, RETRO_DEVICE_ID_ANALOG_X,
       "Pointer X"},
      {0, RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_LEFT, RETRO_DEVICE_ID_ANALOG_Y,
       "Pointer Y"},
      {0, 0, 0, 0, nullptr},
  };
  environ_cb(RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS,
             const_cast<retro_input_descriptor*>(descriptors));
}

void RETRO_CALLCONV OnKey(bool down, unsigned keycode, std::uint32_t character,
                          std::uint16_t modifiers) {
  if (core == nullptr) return;
  if (const auto in = KeyInput(down, keycode, character, modifiers)) core->keys.push_back(*in);
}

// What became of the saves the session saw, as the front end's messages.
void SayReports() {
  session::Session* s = core->game->session();
  if (s == nullptr) return;
  s->Update();
  while (const std::optional<session::SaveReport> report = s->TakeReport()) {
    const std::string slot = std::to_string(report->slot);
    if (report->kind == session::SaveReport::Kind::kSaved) {
      Say(Tr("panelplay: saved in slot {1}", {slot}));
    } else {
      Say(Tr("panelplay: the save in slot {1} failed: the save folder refused it", {slot}));
    }
  }
}

// The inputs of this frame from the pad, the pointer and the mouse, after the keyboard's.
void PollInputs(std::vector<InputEvent>* inputs) {
  input_poll_cb();
  *inputs = std::move(core->keys);
  core->keys.clear();
  auto held = [](unsigned id) { return input_state_cb(0, RETRO_DEVICE_JOYPAD, 0, id) != 0; };
  PadState pad;
  pad.left_x = input_state_cb(0, RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_LEFT,
                              RETRO_DEVICE_ID_ANALOG_X);
  pad.left_y = input_state_cb(0, RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_LEFT,
                              RETRO_DEVICE_ID_ANALOG_Y);
  pad.up = held(RETRO_DEVICE_ID_JOYPAD_UP);
  pad.down = held(RETRO_DEVICE_ID_JOYPAD_DOWN);
  pad.left = held(RETRO_DEVICE_ID_JOYPAD_LEFT);
  pad.right = held(RETRO_DEVICE_ID_JOYPAD_RIGHT);
  pad.a = held(RETRO_DEVICE_ID_JOYPAD_A);
  pad.b = held(RETRO_DEVICE_ID_JOYPAD_B);
  pad.start = held(RETRO_DEVICE_ID_JOYPAD_START);
  pad.y = held(RETRO_DEVICE_ID_JOYPAD_Y);
  core->prompts.Frame(pad, core->game->session(), Say, inputs);
  PadInputs(core->pad, core->prompts.ForGame(pad), inputs);
  core->pad = core->prompts.ForGame(pad);
  if (core->touch) {
    const bool pressed =
        input_state_cb(0, RETRO_DEVICE_POINTER, 0, RETRO_DEVICE_ID_POINTER_PRESSED) != 0;
    if (pressed && !core->pointer_pressed) {
      const Cell cell = PointerCell(static_cast<std::int16_t>(input_state_cb(
                                        0, RETRO_DEVICE_POINTER, 0, RETRO_DEVICE_ID_POINTER_X)),
                                    static_cast<std::int16_t>(input_state_cb(
                                        0, RETRO_DEVICE_POINTER, 0, RETRO_DEVICE_ID_POINTER_Y)));
      inputs->push_back({InputKind::kClick, 0, static_cast<std::int16_t>(cell.row),
                         static_cast<std::int16_t>(cell.column)});
    }
    core->pointer_pressed = pressed;
  } else {
    // The mouse moves over the game's 40 x 25 cells at one cell per 16 mickeys.
    core->mouse_x = std::clamp(
        core->mouse_x + input_state_cb(0, RETRO_DEVICE_MOUSE, 0, RETRO_DEVICE_ID_MOUSE_X), 0,
        40 * 16 - 1);
    core->mouse_y = std::clamp(
        core->mouse_y + input_state_cb(0, RETRO_DEVICE_MOUSE, 0, RETRO_DEVICE_ID_MOUSE_Y), 0,
        25 * 16 - 1);
    const Cell cell{core->mouse_y / 16, core->mouse_x / 16};
    const auto row = static_cast<std::int16_t>(cell.row);
    const auto column = static_cast<std::int16_t>(cell.column);
    if (cell.row != core->mouse_cell.row || cell.column != core->mouse_cell.column) {
      inputs->push_back({InputKind::kMove, 0, row, column});
      core->mouse_cell = cell;
    }
    const bool pressed = input_state_cb(0, RETRO_DEVICE_MOUSE, 0, RETRO_DEVICE_ID_MOUSE_LEFT) != 0;
    if (pressed && !core->mouse_pressed) inputs->push_back({InputKind::kClick, 0, row, column});
    core->mouse_pressed = pressed;
    // A right click is Esc, as on the desktop.
    const bool right = input_state_cb(0, RETRO_DEVICE_MOUSE, 0, RETRO_DEVICE_ID_MOUSE_RIGHT) != 0;
    if (right && !core->mouse_right) inputs->push_back({InputKind::kByte, 27, 0, 0});
    core->mouse_right = right;
  }
}

void Present() {
  CoreGame& game = *core->game;
  const host::Frame& frame = game.frame();
  const host::Area area = game.area();
  if (area.w == 0 || area.h == 0) {
    if (core->can_dupe) video_cb(nullptr, 640, 200, 640 * 4);
    return;
  }
  if (area.w != core->width || area.h != core->height) {
    core->width = area.w;
    core->height = area.h;
    retro_game_geometry geometry{static_cast<unsigned>(area.w), static_cast<unsigned>(area.h), 720,
                                 350, 4.0F / 3.0F};
    environ_cb(RETRO_ENVIRONMENT_SET_GEOMETRY, &geometry);
  }
  const auto w = static_cast<unsigned>(area.w);
  const auto h = static_cast<unsigned>(area.h);
  std::optional<HintRect> hint;
  if (core->zone_hint && game.program() != nullptr && game.session() != nullptr) {
    hint = HintedZone(*game.program(), game.session()->wait());
  }
  if (game.frame_changed() || core->whole_frames > 0 || !core->can_dupe || hint != core->hint) {
    // The front end may show the last frame again from its pointer (a repeat, a screenshot, its
    // menu) after a state has put another game in place: the picture is the core's own.
    core->picture.resize(std::size_t{w} * h);
    for (unsigned y = 0; y < h; ++y) {
      const auto row = frame.rgb.begin() + (area.y + y) * frame.width + area.x;
      std::copy(row, row + area.w, core->picture.begin() + y * w);
    }
    if (hint) DrawHint(*hint, core->picture, area.w, area.h);
    core->hint = hint;
    video_cb(core->picture.data(), w, h, std::size_t{w} * 4);
    if (core->whole_frames > 0) --core->whole_frames;
  } else {
    video_cb(nullptr, w, h, std::size_t{w} * 4);
  }
}

void PlaySound() {
  const std::vector<std::int16_t>& mono = core->game->samples();
  if (mono.empty()) return;
  core->stereo.resize(mono.size() * 2);
  for (std::size_t i = 0; i < mono.size(); ++i) {
    const std::int16_t s = core->tune ? mono[i] : 0;
    core->stereo[2 * i] = s;
    core->stereo[2 * i + 1] = s;
  }
  audio_batch_cb(core->stereo.data(), mono.size());
}

// A file of a data folder, or a source folder's story.toml, stands for its folder; a zip or
// a floppy image for itself.
std::filesystem::path DataOf(const std::filesystem::path& content) {
  std::string ext = content.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".zip" || ext == ".img" || ext == ".ima" || std::filesystem::is_directory(content)) {
    return content;
  }
  return content.parent_path();
}

// The story's save folder, a folder per story as on the desktop (named by the story, not by
// its data folder's name), locked and put right for the game; false after a message.
bool OwnSaveFolder(launcher::RunPlan& plan, const std::filesystem::path& saves, std::ostream& log) {
  const std::string name =
      plan.options.data_dir.empty()
          ? plan.story
          : launcher::IdentifyStory(*launcher::OpenDataFolder(plan.source)).save_folder;
  const std::filesystem::path folder = saves / name;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    log << "panelplay: cannot make the folder " << folder.string() << ": " << ec.message() << "\n";
    return false;
  }
  if (!launcher::PrepareSaveFolder(folder, plan.save_lock, log)) return false;
  plan.options.save_dir = folder.string();
  plan.machine.save_dir = folder;
  return true;
}

std::string SaveRoot() {
  const char* dir = nullptr;
  if (environ_cb(RETRO_ENVIRONMENT_GET_SAVE_DIRECTORY, &dir) && dir != nullptr && *dir != 0) {
    return dir;
  }
  return ".";
}

// Plays the frames of `log` from the game's frame on, without output, carrying *history along;
// false when the game ends first or does not come out where the state was recorded (unless
// `check` is false).
bool PlayOn(CoreGame& game, const StateLog& log, std::uint64_t* history, bool check = true) {
  auto next =
      std::lower_bound(log.inputs.begin(), log.inputs.end(), game.frames(),
                       [](const LoggedInput& in, std::uint32_t frame) { return in.frame < frame; });
  std::vector<InputEvent> inputs;
  for (std::uint32_t frame = game.frames(); frame < log.frames; ++frame) {
    inputs.clear();
    for (; next != log.inputs.end() && next->frame == frame; ++next) {
      inputs.push_back(next->event);
      *history = HistoryAfter(*history, *next);
    }
    if (!game.RunFrame(inputs, false, *history)) return false;
  }
  return !check || game.Digest() == log.digest;
}

// Plays `log` again from the start on a game of its own; null when it does not come out where
// the state was recorded.
std::unique_ptr<CoreGame> Replay(const StateLog& log, bool check = true) {
  auto game = std::make_unique<CoreGame>(core->start,
                                         std::make_unique<platform::MemoryFolder>(log.start_files));
  const std::uint64_t start = HistoryStart(log.start_files);
  std::uint64_t history = start;
  if (!PlayOn(*game, log, &history, check)) return nullptr;
  game->SetSaveFolder(std::make_unique<platform::RealFolder>(core->plan->options.save_dir));
  core->history_start = start;
  core->history = history;
  return game;
}

// Takes the live game back to its latest moment on `log`'s way and plays the rest of `log`
// from there: what loading a state of this game's own recent past costs. False when no moment
// lies on its way (the live game untouched), or when the game did not come out where the state
// was recorded (the live game elsewhere then).
enum class Back : std::uint8_t { kNoMoment, kBack, kAstray };
Back GoBackFor(const StateLog& log, std::uint32_t* from) {
  CoreGame& game = *core->game;
  if (log.start_files != core->log.start_files) return Back::kNoMoment;
  const LogHistories histories(log, core->history_start);
  const std::vector<KeptMoment> moments = game.Moments();
  for (std::size_t i = moments.size(); i-- > 0;) {
    const KeptMoment& moment = moments[i];
    if (moment.frame >= log.frames || histories.Through(moment.frame) != moment.history) continue;
    std::uint64_t history = moment.history;
    *from = moment.frame;
    if (!game.GoBackTo(i) || !PlayOn(game, log, &history)) return Back::kAstray;
    core->history = history;
    return Back::kBack;
  }
  return Back::kNoMoment;
}

// After a state loaded: the game's checkpoint file as the game's checkpoint says it wrote it
// (Again reads it), should the game have gone on past another checkpoint since.
void PutCheckpointFileBack(CoreGame& game) {
  const Program* program = game.program();
  platform::Folder* folder = game.machine().files.save_folder();
  if (program == nullptr || folder == nullptr || program->story.Checkpoint.file_written == 0) {
    return;
  }
  const auto& persons = program->story.Checkpoint.persons;
  platform::FolderOpen open = folder->Open(kCheckpointName, false);
  if (open.file) {
    std::array<std::uint8_t, kPersonTableBytes + 1> bytes{};
    const std::optional<std::size_t> read = open.file->Read(bytes);
    open.file->Close();
    if (read == persons.size() && std::equal(persons.begin(), persons.end(), bytes.begin())) {
      return;
    }
  }
  // Written whole under its name, or not at all (the game then keeps its copy in memory).
  if (std::unique_ptr<platform::FolderFile> file = folder->Create(kCheckpointName)) {
    if (file->Write(persons) == persons.size()) file->Close();
  }
}

// A game from the start; its save folder's files are what a state replays it on.
void StartGame() {
  core->log.inputs.clear();
  core->states_off = !StartFiles(core->plan->options.save_dir, &core->log.start_files);
  if (core->states_off) {
    Say(Tr(
        "panelplay: the save folder holds more than a save state can keep; save states are off"));
  }
  core->game = std::make_unique<CoreGame>(core->start);
  core->history_start = HistoryStart(core->log.start_files);
  core->history = core->history_start;
  core->whole_frames = kWholeFramesAfterLoad;
  core->load_watch = {};
}

std::uint64_t BuildDigest() {
  return TextDigest(VersionText());
}

// Plans the run for the content on the adapter the options give, and starts the game; false
// after a message.
bool PlanAndStart() {
  launcher::CommandLine command_line;
  launcher::Options& options = command_line.options;
  options.headless = true;
  if (!core->content.empty()) options.data_dir = DataOf(core->content).string();
  const char* adapter = Variable("panelplay_adapter");
  options.adapter = adapter != nullptr && *adapter != 0 ? std::string(1, adapter[0])
                                                        : std::string(1, DefaultAdapter().letter);
  const std::filesystem::path saves = std::filesystem::path(SaveRoot()) / "panelplay";
  // The plan is made on the folder of every story's saves; the story's own is known after.
  options.save_dir = saves.string();
  std::ostringstream messages;
  core->plan = launcher::PlanRun(command_line, false, messages);
  if (core->plan && !OwnSaveFolder(*core->plan, saves, messages)) core->plan.reset();
  if (!core->plan) {
    std::string text = messages.str();
    while (!text.empty() && text.back() == '\n') text.pop_back();
    Say(text.empty() ? Tr("panelplay: the story cannot start") : text);
    return false;
  }
  if (!messages.str().empty()) Log(RETRO_LOG_INFO, messages.str());
  core->start = {core->plan->machine, core->plan->engine_words, core->plan->program};
  core->log = {};
  core->log.build = BuildDigest();
  // The story by its identity (its save folder's name), wherever the front end keeps saves.
  core->log.story =
      TextDigest(std::filesystem::path(core->plan->options.save_dir).filename().string() + "/" +
                 options.adapter);
  StartGame();
  return true;
}

}  // namespace

extern "C" {

RETRO_API unsigned retro_api_version() {
  return RETRO_API_VERSION;
}

RETRO_API void retro_set_environment(retro_environment_t cb) {
  environ_cb = cb;
  bool no_game = true;
  cb(RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME, &no_game);
  retro_log_callback logging{};
  if (cb(RETRO_ENVIRONMENT_GET_LOG_INTERFACE, &logging)) log_cb = logging.log;
  SetOptions();
}
RETRO_API void retro_set_video_refresh(retro_video_refresh_t cb) {
  video_cb = cb;
}
RETRO_API void retro_set_audio_sample(retro_audio_sample_t) {}
RETRO_API void retro_set_audio_sample_batch(retro_audio_sample_batch_t cb) {
  audio_batch_cb = cb;
}
RETRO_API void retro_set_input_poll(retro_input_poll_t cb) {
  input_poll_cb = cb;
}
RETRO_API void retro_set_input_state(retro_input_state_t cb) {
  input_state_cb = cb;
}
RETRO_API void retro_set_controller_port_device(unsigned, unsigned) {}

RETRO_API void retro_init() {
  core = new Core;
}
RETRO_API void retro_deinit() {
  delete core;
  core = nullptr;
}

RETRO_API void retro_get_system_info(retro_system_info* info) {
  std::memset(info, 0, sizeof(*info));
  info->library_name = "panelplay";
  static const std::string version(VersionText());
  info->library_version = version.c_str();
  info->valid_extensions = "zip|img|ima|toml|bin|dat";
  info->need_fullpath = true;
  info->block_extract = true;
}

RETRO_API void retro_get_system_av_info(retro_system_av_info* info) {
  std::memset(info, 0, sizeof(*info));
  info->geometry = {640, 200, 720, 350, 4.0F / 3.0F};
  if (core != nullptr && core->width > 0) {
    info->geometry.base_width = static_cast<unsigned>(core->width);
    info->geometry.base_height = static_cast<unsigned>(core->height);
  }
  info->timing.fps = kFramesPerSecond;
  info->timing.sample_rate = kSampleRate;
}

RETRO_API bool retro_load_game(const retro_game_info* game) {
  retro_pixel_format format = RETRO_PIXEL_FORMAT_XRGB8888;
  if (!environ_cb(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &format)) {
    Log(RETRO_LOG_ERROR, "panelplay: the front end cannot show XRGB8888 frames");
    return false;
  }
  environ_cb(RETRO_ENVIRONMENT_GET_CAN_DUPE, &core->can_dupe);
  // The core's words in the front end's language.
  unsigned language = RETRO_LANGUAGE_ENGLISH;
  if (!environ_cb(RETRO_ENVIRONMENT_GET_LANGUAGE, &language)) language = RETRO_LANGUAGE_ENGLISH;
  ChooseLanguage(LanguageCode(language));
  static const retro_keyboard_callback keyboard{OnKey};
  environ_cb(RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK,
             const_cast<retro_keyboard_callback*>(&keyboard));
  SetInputDescriptors();
  ReadOptions();

  core->content = game != nullptr && game->path != nullptr ? game->path : "";
  return PlanAndStart();
}

RETRO_API bool retro_load_game_special(unsigned, const retro_game_info*, size_t) {
  return false;
}

RETRO_API void retro_unload_game() {
  core->game.reset();
  core->plan.reset();
}

RETRO_API void retro_reset() {
  const char* adapter = Variable("panelplay_adapter");
  if (adapter == nullptr || adapter == core->plan->options.adapter) {
    StartGame();
    return;
  }
  // Another adapter: the run is planned again, as at a start.
  core->game.reset();
  core->plan.reset();
  if (!PlanAndStart()) environ_cb(RETRO_ENVIRONMENT_SHUTDOWN, nullptr);
}

RETRO_API void retro_run() {
  bool updated = false;
  if (environ_cb(RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE, &updated) && updated) ReadOptions();
  std::vector<InputEvent> inputs;
  PollInputs(&inputs);
  if (core->game->ended()) {
    environ_cb(RETRO_ENVIRONMENT_SHUTDOWN, nullptr);
    return;
  }
  for (const InputEvent& in : inputs) {
    if (core->states_off) break;
    if (core->log.inputs.size() < kMaxLoggedInputs) {
      core->log.inputs.push_back({core->game->frames(), in});
      core->history = HistoryAfter(core->history, core->log.inputs.back());
    } else {
      core->states_off = true;
      Say(Tr("panelplay: too long a game for save states; they are off until the next start"));
    }
  }
  session::Session* session = core->game->session();
  const auto wait = [&] { return session != nullptr ? session->wait() : session::Wait::kBusy; };
  core->load_watch.Before(inputs, core->game->program(), wait());
  core->game->RunFrame(inputs, true, core->history);
  session = core->game->session();
  if (const std::optional<LoadReport> load =
          core->load_watch.After(core->game->program(), wait())) {
    const std::string slot = std::to_string(load->slot);
    Say(load->failed ? Tr("panelplay: the load from slot {1} failed: nothing whole of this story "
                          "is saved there",
                          {slot})
                     : Tr("panelplay: loaded slot {1}", {slot}));
  }
  SayReports();
  Present();
  PlaySound();
}

RETRO_API size_t retro_serialize_size() {
  return StateSize();
}

RETRO_API bool retro_serialize(void* data, size_t size) {
  if (core == nullptr || !core->game || core->states_off) return false;
  core->log.frames = core->game->frames();
  core->log.digest = core->game->Digest();
  return WriteState(core->log, {static_cast<std::uint8_t*>(data), size});
}

RETRO_API bool retro_unserialize(const void* data, size_t size) {
  if (core == nullptr || !core->game) return false;
  StateLog log;
  switch (ReadState({static_cast<const std::uint8_t*>(data), size}, core->log.build,
                    core->log.story, &log)) {
    case StateError::kNone:
      break;
    case StateError::kNotAState:
    case StateError::kDamaged:
      Say(Tr("panelplay: not a whole save state of this core; nothing loaded"));
      return false;
    case StateError::kOtherBuild:
      Say(Tr("panelplay: this save state is from another version of the core; nothing loaded"));
      return false;
    case StateError::kOtherStory:
      Say(Tr("panelplay: this save state is of another story or adapter; nothing loaded"));
      return false;
  }
  const std::uint32_t frames_before = core->game->frames();
  std::uint32_t from = 0;
  const Back back = GoBackFor(log, &from);
  if (back != Back::kBack) {
    from = 0;
    // From the start: a state of an earlier session, or from before every moment kept.
    std::unique_ptr<CoreGame> game = Replay(log);
    if (!game) {
      if (back == Back::kAstray) {
        // Going back moved the game: it is played again to where it was before the load.
        StateLog before = core->log;
        before.frames = frames_before;
        if (std::unique_ptr<CoreGame> again = Replay(before, false)) core->game = std::move(again);
      }
      Say(Tr("panelplay: this save state does not play back as it was recorded; nothing loaded"));
      return false;
    }
    core->game = std::move(game);
  }
  // For a developer's eye: how much a load cost.
  Log(RETRO_LOG_DEBUG, "panelplay: state of frame " + std::to_string(log.frames) +
                           " loaded from frame " + std::to_string(from) + ", " +
                           std::to_string(log.frames - from) + " frames played again");
  PutCheckpointFileBack(*core->game);
  core->log = std::move(log);
  core->states_off = false;
  core->whole_frames = kWholeFramesAfterLoad;
  core->load_watch = {};
  return true;
}

RETRO_API void retro_cheat_reset() {}
RETRO_API void retro_cheat_set(unsigned, bool, const char*) {}
RETRO_API unsigned retro_get_region() {
  return RETRO_REGION_NTSC;
}
RETRO_API void* retro_get_memory_data(unsigned) {
  return nullptr;
}
RETRO_API size_t retro_get_memory_size(unsigned) {
  return 0;
}

}  // extern "C"
