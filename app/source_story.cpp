/*
 * Turns a story's sources into a set of in-memory files plus the names the sources use, and
 * reshapes those names into per-episode tables for input scripts. A failure in compiling or in
 * encoding ends the build with a logged line and no story.
 */
#include "app/source_story.h"

#include "kit/story_build.h"
#include "kit/story_folder.h"

namespace pp::app {

std::optional<SourceStory> BuildSourceStory(const std::filesystem::path& source,
                                            std::ostream& log) {
  auto compiled = kit::CompileAndCheck(source, {}, false, log);
  if (!compiled) {
    log << "panelplay: " << source.string() << ": " << compiled.error() << "\n";
    return std::nullopt;
  }
  auto files = kit::StoryFiles(compiled->story);
  if (!files) {
    log << "panelplay: " << source.string() << ": " << files.error() << "\n";
    return std::nullopt;
  }
  auto memory = std::make_shared<platform::MemoryFiles>();
  // The encoded bytes are moved, not copied; the map is filled here, before it is shared as const.
  for (auto& [name, bytes] : *files) (*memory)[name] = std::move(bytes);
  return SourceStory{std::move(memory), std::move(compiled->names)};
}

// Entry i belongs to episode i, so the order of episodes must be kept.
std::vector<headless::ZoneNames> ZoneNamesOf(const kit::StoryNames& names) {
  std::vector<headless::ZoneNames> out;
  for (const kit::EpisodeNames& episode : names.episodes) {
    headless::ZoneNames zones;
    for (std::size_t z = 0; z < zones.size(); ++z) zones[z] = episode.zones[z].name;
    out.push_back(zones);
  }
  return out;
}

std::vector<headless::StateFlagNames> StateFlagNamesOf(const kit::StoryNames& names) {
  std::vector<headless::StateFlagNames> out(names.episodes.size());
  for (std::size_t e = 0; e < names.episodes.size(); ++e) {
    for (std::size_t s = 0; s < out[e].states.size(); ++s) {
      out[e].states[s] = names.episodes[e].states[s].name;
    }
    // Flags are taken over whole, while each state gives up only its name.
    out[e].flags = names.episodes[e].flags;
  }
  return out;
}

}  // namespace pp::app
