#pragma once
// A small libretro front end of the tests' own: opens the core, answers its callbacks, and
// plays input scripts through the keyboard callback and the pointer, frame by frame.
#include <libretro.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "headless/input_script.h"
#include "host/scan_out.h"

namespace pp::testing {

struct CoreFrame {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB
  friend bool operator==(const CoreFrame&, const CoreFrame&) = default;
};

class LibretroFrontEnd {
 public:
  // Opens the core (once a process: a core's callbacks are process-wide) and starts it.
  explicit LibretroFrontEnd(const std::filesystem::path& save_root,
                            std::map<std::string, std::string> options = {});
  ~LibretroFrontEnd();
  bool Load(const std::optional<std::filesystem::path>& content);

  // One retro_run; whether the core handed a new frame (not a repeat).
  bool Run();
  // Runs until the picture has stood still for `still` frames (at most `limit` frames).
  void Settle(int still = 30, int limit = 6000);
  // Presses and releases a key as a keyboard would, then settles.
  void Key(const headless::KeyStep& key);
  // Presses and releases a button of the pad (RETRO_DEVICE_ID_JOYPAD_*), then settles.
  void Button(unsigned id);
  // Taps the cell's centre, then settles.
  void Tap(int row, int column);
  // The script's steps in order: keys, clicks and waits; a snapshot calls `snap`.
  template <typename Snap>
  void Play(const std::vector<headless::ScriptStep>& steps, Snap snap);

  const CoreFrame& frame() const { return frame_; }
  const std::vector<std::int16_t>& sound() const { return sound_; }
  void ClearSound() { sound_.clear(); }
  const std::vector<std::string>& messages() const { return messages_; }

  // The core's entry points.
  struct Api;
  Api& api() { return *api_; }

  // Callback state, public for the callbacks.
  std::filesystem::path save_root_;
  std::map<std::string, std::string> options_;
  // From the core's v2 options: each key's default, then the values it offers.
  std::map<std::string, std::vector<std::string>> option_values_;
  retro_keyboard_event_t keyboard_ = nullptr;
  CoreFrame frame_;
  bool new_frame_ = false;
  std::vector<std::int16_t> sound_;
  std::vector<std::string> messages_;
  std::vector<std::string> log_;  // the core's log lines, each with its newline
  std::uint32_t pad_held_ = 0;    // a bit per RETRO_DEVICE_ID_JOYPAD_*
  bool pointer_pressed_ = false;
  std::int16_t pointer_x_ = 0;
  std::int16_t pointer_y_ = 0;
  bool shutdown_ = false;
  // Set when options_ changed, for the core's next look.
  bool options_updated_ = false;
  // What RETRO_ENVIRONMENT_GET_LANGUAGE answers.
  unsigned language_ = RETRO_LANGUAGE_ENGLISH;

 private:
  Api* api_ = nullptr;
};

struct LibretroFrontEnd::Api {
  void (*init)();
  void (*deinit)();
  void (*set_environment)(retro_environment_t);
  void (*set_video_refresh)(retro_video_refresh_t);
  void (*set_audio_sample)(retro_audio_sample_t);
  void (*set_audio_sample_batch)(retro_audio_sample_batch_t);
  void (*set_input_poll)(retro_input_poll_t);
  void (*set_input_state)(retro_input_state_t);
  bool (*load_game)(const retro_game_info*);
  void (*unload_game)();
  void (*run)();
  void (*reset)();
  void (*get_system_av_info)(retro_system_av_info*);
  std::size_t (*serialize_size)();
  bool (*serialize)(void*, std::size_t);
  bool (*unserialize)(const void*, std::size_t);
};

template <typename Snap>
void LibretroFrontEnd::Play(const std::vector<headless::ScriptStep>& steps, Snap snap) {
  for (const headless::ScriptStep& step : steps) {
    if (const auto* key = std::get_if<headless::KeyStep>(&step.action)) {
      Key(*key);
    } else if (const auto* point = std::get_if<headless::PointStep>(&step.action)) {
      Tap(point->row, point->column);
    } else if (const auto* wait = std::get_if<headless::WaitStep>(&step.action)) {
      for (std::uint32_t i = 0; i < wait->ms * 60 / 1000; ++i) Run();
    } else if (const auto* shot = std::get_if<headless::SnapStep>(&step.action)) {
      snap(shot->name, frame_);
    }
  }
}

}  // namespace pp::testing
