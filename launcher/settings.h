#pragma once
// The desktop's settings: a TOML file in the XDG config folder, with the command line over it,
// and the folders where saves and screenshots go.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "format/adapters.h"

namespace pp::launcher {

enum class Filter : std::uint8_t {
  kSharp,    // integer scaling, then a bilinear step for the remainder
  kNearest,  // nearest pixel all the way: crisp, pixels of uneven size
  kSmooth,   // plain bilinear
};

// How the window is drawn. The picture changes only when the game draws, so the processor does
// it easily; a GPU driver costs a few hundred milliseconds at start-up.
enum class Renderer : std::uint8_t { kSoftware, kGpu };

// The colour the monochrome modes (CGA 640 x 200, Hercules) show for white.
enum class MonoTint : std::uint8_t { kWhite, kGreen, kAmber };

struct Settings {
  char adapter = DefaultAdapter().letter;
  // The window opens at this multiple of 320 x 240.
  int scale = 3;
  Filter filter = Filter::kSharp;
  bool fullscreen = false;
  int volume = 70;  // percent
  bool mute = false;
  MonoTint mono_tint = MonoTint::kWhite;
  std::string launcher_marker = "PP";
  Renderer renderer = Renderer::kSoftware;
  // The mouse cursor shows a hand over a zone a click would act on.
  bool zone_hint = true;
  // Over the picture the window's own cursor, outlined so it shows on any colour, marks where a
  // click lands; with game_pointer only the game's pointer follows the mouse there.
  bool game_pointer = false;
  // The picture as a period monitor showed it: scanlines and a shadow mask, at the window's size.
  bool crt = false;
  // Reading the texts aloud through speech-dispatcher: its rate (-100 slowest to 100 fastest)
  // and voice (a voice name of its synthesizer; empty for its default).
  bool speak = false;
  int speech_rate = 0;
  std::string speech_voice;
};

struct LoadedSettings {
  Settings settings;
  // What was missing or wrong, one line each, for standard error.
  std::vector<std::string> messages;
};

// The largest config file read: far more than every setting with a comment on each.
inline constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

// Reads the config file. A missing file or a broken one gives the defaults and a message saying
// so, and so does one that is not a regular file (or a link to one) of at most
// kMaxSettingsBytes: a folder, a FIFO (never waited on), a device; a bad value gives that
// setting's default and a message; unknown keys are reported.
LoadedSettings LoadSettings(const std::filesystem::path& path);
// The same from the file's text (the path is only named in messages).
LoadedSettings ParseSettings(std::string_view text, const std::filesystem::path& path);

std::uint32_t MonoTintColour(MonoTint tint);
std::string_view FilterName(Filter filter);
std::string_view MonoTintName(MonoTint tint);

// The XDG base folders, from the environment with the usual fall-backs under $HOME.
struct XdgDirs {
  std::filesystem::path config_home;  // $XDG_CONFIG_HOME or ~/.config
  std::filesystem::path data_home;    // $XDG_DATA_HOME or ~/.local/share
  std::filesystem::path pictures;     // XDG_PICTURES_DIR (user-dirs.dirs); empty when unknown
};
using GetEnv = std::function<const char*(const char*)>;
XdgDirs XdgDirsFrom(const GetEnv& get_env);

std::filesystem::path ConfigFilePath(const XdgDirs& dirs);
// The story's name: the data folder's last component ("stories/harbour/" gives "harbour").
std::string StoryName(const std::filesystem::path& data_dir);
// $XDG_DATA_HOME/panelplay/<story>, with the story name kept to safe file-name characters.
std::filesystem::path DefaultSaveDir(const XdgDirs& dirs, std::string_view story);
// The pictures folder when it exists, else the save folder.
std::filesystem::path ScreenshotDir(const XdgDirs& dirs, const std::filesystem::path& save_dir);

}  // namespace pp::launcher
