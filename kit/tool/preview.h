#pragma once
// panelplay-kit preview: the screen a state shows, drawn by the engine itself. The story is
// compiled from its sources; a saved game puts the player in the state's episode with the person
// who plays it at that step and every flag set (so its conditions hold), and panelplay, run
// headless beside this program, loads it and talks to the person once.
#include <filesystem>
#include <string>

namespace pp::kit::tool {

// STATE is NAME, or EPISODE/NAME where names repeat across episodes. Writes out as PNG.
int Preview(const std::filesystem::path& source, const std::string& state, char adapter,
            const std::filesystem::path& out);
// One PNG per state of every episode into dir, and dir/index.html showing them by episode.
int PreviewAll(const std::filesystem::path& source, char adapter, const std::filesystem::path& dir);

}  // namespace pp::kit::tool
