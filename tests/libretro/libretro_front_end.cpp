/*
 * Plays the front end's side of the libretro API for the tests: it opens the core as a shared
 * library, hands it callbacks and keeps what they receive. The callbacks carry no user pointer, so
 * they reach the object through `current`, and just one front end can be live at a time. Input
 * goes in by direct keyboard calls or as held state the core asks for during a run; frames, sound,
 * messages and log lines come back into the object's fields. A front end is constructed, then
 * given content with Load, then run.
 */
#include "libretro/libretro_front_end.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <stdexcept>

namespace pp::testing {
namespace {

LibretroFrontEnd* current = nullptr;
// Opened by the first front end and kept for the later ones, so the library stays loaded between
// tests.
void* handle = nullptr;

// F comes from the field passed in, and dlsym knows nothing of signatures: a field paired with the
// wrong name would still compile and bind.
template <typename F>
void Bind(F*& to, const char* name) {
  to = reinterpret_cast<F*>(dlsym(handle, name));
  if (to == nullptr) throw std::runtime_error(std::string("the core lacks ") + name);
}

// Debug lines are kept in log_ but not printed. A line longer than 1023 characters is cut, so text
// the tests look for has to come before that.
void RETRO_CALLCONV LogLine(retro_log_level level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  char line[1024];
  std::vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  if (level != RETRO_LOG_DEBUG) std::fputs(line, stderr);
  if (current != nullptr) current->log_.emplace_back(line);
}

// Answers the core's requests; false tells it that a command is not supported. `current` is used
// unchecked, so it has to be set before the core gets this callback.
bool RETRO_CALLCONV Environment(unsigned command, void* data) {
  LibretroFrontEnd& fe = *current;
  switch (command) {
    case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT:
      // Video reads each pixel as 32 bits, so no other format is accepted.
      return *static_cast<retro_pixel_format*>(data) == RETRO_PIXEL_FORMAT_XRGB8888;
    case RETRO_ENVIRONMENT_GET_CAN_DUPE:
      *static_cast<bool*>(data) = true;
      return true;
    case RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK:
      fe.keyboard_ = static_cast<retro_keyboard_callback*>(data)->callback;
      return true;
    case RETRO_ENVIRONMENT_GET_SAVE_DIRECTORY:
      // Static because the core is given a pointer into the string, which has to outlive this
      // call.
      static std::string dir;
      dir = fe.save_root_.string();
      *static_cast<const char**>(data) = dir.c_str();
      return true;
    case RETRO_ENVIRONMENT_GET_VARIABLE: {
      auto* var = static_cast<retro_variable*>(data);
      const auto found = fe.options_.find(var->key);
      var->value = found == fe.options_.end() ? nullptr : found->second.c_str();
      return found != fe.options_.end();
    }
    case RETRO_ENVIRONMENT_GET_CORE_OPTIONS_VERSION:
      *static_cast<unsigned*>(data) = 2;
      return true;
    case RETRO_ENVIRONMENT_SET_MESSAGE:
      fe.messages_.emplace_back(static_cast<const retro_message*>(data)->msg);
      return true;
    case RETRO_ENVIRONMENT_GET_LOG_INTERFACE:
      static_cast<retro_log_callback*>(data)->log = LogLine;
      return true;
    case RETRO_ENVIRONMENT_GET_VARIABLE_UPDATE:
      *static_cast<bool*>(data) = fe.options_updated_;
      // Reading the flag clears it, so one change of options is reported once.
      fe.options_updated_ = false;
      return true;
    case RETRO_ENVIRONMENT_GET_LANGUAGE:
      *static_cast<unsigned*>(data) = fe.language_;
      return true;
    case RETRO_ENVIRONMENT_SHUTDOWN:
      fe.shutdown_ = true;
      return true;
    case RETRO_ENVIRONMENT_SET_CORE_OPTIONS_V2: {
      // The values each option offers, and its default first.
      fe.option_values_.clear();
      const auto* options = static_cast<const retro_core_options_v2*>(data);
      // The definitions end at a null key and each value list at a null value. The default is put
      // in front of the full list, so a default A with values A, B is kept as A, A, B.
      for (const retro_core_option_v2_definition* d = options->definitions; d->key != nullptr;
           ++d) {
        std::vector<std::string>& values = fe.option_values_[d->key];
        values.emplace_back(d->default_value != nullptr ? d->default_value : "");
        for (const retro_core_option_value* v = d->values; v->value != nullptr; ++v) {
          values.emplace_back(v->value);
        }
      }
      return true;
    }
    case RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME:
    case RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS:
    case RETRO_ENVIRONMENT_SET_GEOMETRY:
      return true;
    default:
      return false;
  }
}

void RETRO_CALLCONV Video(const void* data, unsigned width, unsigned height, std::size_t pitch) {
  LibretroFrontEnd& fe = *current;
  // Null data means the last frame is shown again, which GET_CAN_DUPE allowed. new_frame_ then
  // stays false, and Settle counts on that.
  if (data == nullptr) return;
  fe.new_frame_ = true;
  fe.frame_.width = static_cast<int>(width);
  fe.frame_.height = static_cast<int>(height);
  fe.frame_.rgb.resize(std::size_t{width} * height);
  for (unsigned y = 0; y < height; ++y) {
    // The pitch is in bytes and may exceed width * 4, so each row is found from it.
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(data) + y * pitch);
    // The unused top byte is masked off, so that frames compare by colour alone.
    for (unsigned x = 0; x < width; ++x) fe.frame_.rgb[y * width + x] = row[x] & 0xFFFFFF;
  }
}

std::size_t RETRO_CALLCONV Audio(const std::int16_t* data, std::size_t frames) {
  // A frame is a left and a right sample, so 2 * frames values are copied.
  current->sound_.insert(current->sound_.end(), data, data + 2 * frames);
  return frames;
}
void RETRO_CALLCONV AudioSample(std::int16_t, std::int16_t) {}
void RETRO_CALLCONV Poll() {}
std::int16_t RETRO_CALLCONV State(unsigned port, unsigned device, unsigned, unsigned id) {
  const LibretroFrontEnd& fe = *current;
  // The limit keeps the shift within 32 bits; a larger id falls through to the 0 below.
  if (port == 0 && device == RETRO_DEVICE_JOYPAD && id < 32) return (fe.pad_held_ >> id) & 1;
  if (port != 0 || device != RETRO_DEVICE_POINTER) return 0;
  switch (id) {
    case RETRO_DEVICE_ID_POINTER_X:
      return fe.pointer_x_;
    case RETRO_DEVICE_ID_POINTER_Y:
      return fe.pointer_y_;
    case RETRO_DEVICE_ID_POINTER_PRESSED:
      return fe.pointer_pressed_ ? 1 : 0;
    default:
      return 0;
  }
}

// A scripted key as the keyboard callback reports it: the key's code, its character.
std::pair<unsigned, std::uint32_t> LibretroKey(const headless::KeyStep& key) {
  if (key.extended) {
    switch (key.byte) {
      case 0x48:
        return {RETROK_UP, 0};
      case 0x50:
        return {RETROK_DOWN, 0};
      case 0x4B:
        return {RETROK_LEFT, 0};
      case 0x4D:
        return {RETROK_RIGHT, 0};
      case 0x47:
        return {RETROK_HOME, 0};
      case 0x4F:
        return {RETROK_END, 0};
      case 0x49:
        return {RETROK_PAGEUP, 0};
      case 0x51:
        return {RETROK_PAGEDOWN, 0};
      default:
        throw std::runtime_error("no libretro key for that scan code");
    }
  }
  switch (key.byte) {
    case 13:
      return {RETROK_RETURN, 13};
    case 27:
      return {RETROK_ESCAPE, 27};
    case 8:
      return {RETROK_BACKSPACE, 8};
    default:
      break;
  }
  const char c = static_cast<char>(key.byte);
  // Key codes for letters are the lower-case ones, while the character keeps its case: 'A' gives
  // code 97 and character 65.
  const unsigned code = (c >= 'A' && c <= 'Z') ? static_cast<unsigned>(c - 'A' + 'a')
                                               : static_cast<unsigned>(key.byte);
  return {code, key.byte};
}

}  // namespace

LibretroFrontEnd::LibretroFrontEnd(const std::filesystem::path& save_root,
                                   std::map<std::string, std::string> options)
    : save_root_(save_root), options_(std::move(options)), api_(new Api) {
  if (handle == nullptr) handle = dlopen(PP_LIBRETRO_CORE, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) throw std::runtime_error(dlerror());
  current = this;
  Api& a = *api_;
  Bind(a.init, "retro_init");
  Bind(a.deinit, "retro_deinit");
  Bind(a.set_environment, "retro_set_environment");
  Bind(a.set_video_refresh, "retro_set_video_refresh");
  Bind(a.set_audio_sample, "retro_set_audio_sample");
  Bind(a.set_audio_sample_batch, "retro_set_audio_sample_batch");
  Bind(a.set_input_poll, "retro_set_input_poll");
  Bind(a.set_input_state, "retro_set_input_state");
  Bind(a.load_game, "retro_load_game");
  Bind(a.unload_game, "retro_unload_game");
  Bind(a.run, "retro_run");
  Bind(a.reset, "retro_reset");
  Bind(a.get_system_av_info, "retro_get_system_av_info");
  Bind(a.serialize_size, "retro_serialize_size");
  Bind(a.serialize, "retro_serialize");
  Bind(a.unserialize, "retro_unserialize");
  // The environment comes before init, so that the core can already ask its questions there.
  a.set_environment(Environment);
  a.init();
  a.set_video_refresh(Video);
  a.set_audio_sample(AudioSample);
  a.set_audio_sample_batch(Audio);
  a.set_input_poll(Poll);
  a.set_input_state(State);
}

LibretroFrontEnd::~LibretroFrontEnd() {
  api_->unload_game();
  api_->deinit();
  delete api_;
  // Cleared last, since the core may still call back while it unloads and shuts down.
  current = nullptr;
}

bool LibretroFrontEnd::Load(const std::optional<std::filesystem::path>& content) {
  // No content is passed as a null game, which starts the built-in demo.
  if (!content) return api_->load_game(nullptr);
  static std::string path;
  path = content->string();
  // Only the path is filled in, with no data, so the core has to read the file itself.
  retro_game_info info{path.c_str(), nullptr, 0, nullptr};
  return api_->load_game(&info);
}

// Returns whether the core drew a new frame in this run, not whether the picture differs from the
// last.
bool LibretroFrontEnd::Run() {
  new_frame_ = false;
  api_->run();
  return new_frame_;
}

// Runs until `still` runs in a row bring no new frame; one new frame starts the count again. With
// still at 3, new, none, none, new, none, none, none stops after the seventh run. The limit ends
// it where the picture never rests, and a shutdown ends it at once.
void LibretroFrontEnd::Settle(int still, int limit) {
  int unchanged = 0;
  for (int i = 0; i < limit && unchanged < still && !shutdown_; ++i) {
    unchanged = Run() ? 0 : unchanged + 1;
  }
}

void LibretroFrontEnd::Key(const headless::KeyStep& key) {
  const auto [code, character] = LibretroKey(key);
  // Press and release are both delivered before the next run, unlike a button, which has to be
  // held through one.
  keyboard_(true, code, character, 0);
  keyboard_(false, code, 0, 0);
  Settle();
}

void LibretroFrontEnd::Button(unsigned id) {
  pad_held_ |= 1U << id;
  // The core asks for the pad's state during a run, so a press released before this one would go
  // unseen.
  Run();
  pad_held_ &= ~(1U << id);
  Settle();
}

// Cells are counted on a grid of 40 columns by 25 rows, from 0. Column 0 gives -32767 + 65534 / 80
// = -31948 and column 39 gives 31947; a column of 40 or more lies outside the frame.
void LibretroFrontEnd::Tap(int row, int column) {
  // The centre of the cell in -0x7fff..0x7fff over the frame.
  pointer_x_ = static_cast<std::int16_t>(-0x7FFF + (2 * column + 1) * 0xFFFE / 80);
  pointer_y_ = static_cast<std::int16_t>(-0x7FFF + (2 * row + 1) * 0xFFFE / 50);
  pointer_pressed_ = true;
  Run();
  pointer_pressed_ = false;
  Settle();
}

}  // namespace pp::testing
