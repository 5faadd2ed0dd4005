#pragma once
// Writing the menu's options back into the config file, so that the next start has them. Only
// the settings that changed are written; the file's other lines (comments, settings the menu does
// not change, settings given on the command line and not changed since) stay as they are.
#include <filesystem>
#include <string>
#include <string_view>

#include "launcher/settings.h"

namespace pp::launcher {

// The config file's text with the options (volume, mute, scaling, tint, zone hint) that differ
// between `before` and `now` set to their values in `now`: a setting's line is rewritten in
// place, a missing one is added before the first table (the settings are top-level keys).
std::string WithChangedOptions(std::string_view text, const Settings& before, const Settings& now);

// Writes them into the file at `path` (made, with its folder, when missing), whole
// (durable/new_file.h); through a link of the player's own, into its target, the link kept. A
// file there that is not a regular one of at most kMaxSettingsBytes is left as it is. False with
// the reason in *error.
bool SaveChangedOptions(const std::filesystem::path& path, const Settings& before,
                        const Settings& now, std::string* error);

// At start: removes what a save of the file at `path` left when it was cut short.
void RemoveSettingsLeftovers(const std::filesystem::path& path);

}  // namespace pp::launcher
