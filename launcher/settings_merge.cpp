/*
 * Lays the command line over the config file's settings. Leftovers of an interrupted save are
 * cleared first, then the file is loaded and its messages logged, and last the given options
 * replace the loaded values.
 */
#include "launcher/settings_merge.h"

#include "launcher/settings_save.h"

namespace pp::launcher {

Settings MergedSettings(const Options& options, const XdgDirs& dirs, std::ostream& log) {
  RemoveSettingsLeftovers(ConfigFilePath(dirs));
  LoadedSettings loaded = LoadSettings(ConfigFilePath(dirs));
  for (const std::string& message : loaded.messages) log << message << "\n";
  Settings s = loaded.settings;
  if (options.adapter_given) s.adapter = options.adapter.at(0);
  if (options.marker_given) s.launcher_marker = options.launcher_marker;
  if (options.scale) s.scale = *options.scale;
  // A string that matches none of the names leaves the file's value in place.
  if (options.filter == "sharp") s.filter = Filter::kSharp;
  if (options.filter == "nearest") s.filter = Filter::kNearest;
  if (options.filter == "smooth") s.filter = Filter::kSmooth;
  // The switches can only turn a setting on; without one, the file's value stands.
  if (options.fullscreen) s.fullscreen = true;
  if (options.volume) s.volume = *options.volume;
  if (options.mute) s.mute = true;
  if (options.mono_tint == "white") s.mono_tint = MonoTint::kWhite;
  if (options.mono_tint == "green") s.mono_tint = MonoTint::kGreen;
  if (options.mono_tint == "amber") s.mono_tint = MonoTint::kAmber;
  if (options.renderer == "software") s.renderer = Renderer::kSoftware;
  if (options.renderer == "gpu") s.renderer = Renderer::kGpu;
  if (options.speak) s.speak = true;
  if (!options.language.empty()) s.language = options.language;
  return s;
}

}  // namespace pp::launcher
