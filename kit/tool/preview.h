#pragma once
// panelplay-kit preview: the screen a state shows, drawn by the engine itself. panelplay, run
// headless beside this program on the sources, starts at the state's episode (--start) with the
// kept flags the episodes before it set and the flags of the state's conditions (--flag), its
// person met at the step that plays it, and talks to the person once.
#include <filesystem>
#include <string>

namespace pp::kit::tool {

// panelplay beside this program (a build tree, /usr/bin), else the one on PATH.
std::string PlayerProgram();

// STATE is NAME, or EPISODE/NAME where names repeat across episodes. Writes out as PNG.
int Preview(const std::filesystem::path& source, const std::string& state, char adapter,
            const std::filesystem::path& out);
// One PNG per state of every episode into dir, and dir/index.html showing them by episode.
int PreviewAll(const std::filesystem::path& source, char adapter, const std::filesystem::path& dir);

}  // namespace pp::kit::tool
