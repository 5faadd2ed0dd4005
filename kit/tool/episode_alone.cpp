/*
 * Finds a story's numbered episode folders, and compiles one of them by building a smaller story
 * around it in a temporary folder.
 */
#include "kit/tool/episode_alone.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "kit/temp_folder.h"

namespace pp::kit::tool {

namespace fs = std::filesystem;

std::vector<int> EpisodeFolders(const fs::path& source) {
  std::vector<int> found;
  std::error_code ec;
  for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // 7 is the length of "episode": "episode12" passes, while "episode" alone and "episode1b" are
    // passed over.
    if (!it->is_directory(ec) || !name.starts_with("episode") || name.size() == 7 ||
        !std::all_of(name.begin() + 7, name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    found.push_back(std::atoi(name.c_str() + 7));
  }
  // A directory is listed in no set order, so the numbers are sorted; as integers, 10 comes after
  // 9.
  std::sort(found.begin(), found.end());
  return found;
}

std::optional<CompiledStory> CompileEpisodeAlone(const fs::path& source, int episode,
                                                 std::string* error) {
  // A private folder, removed when done.
  auto made = TempFolder::Make("panelplay-episode");
  if (!made) {
    *error = made.error();
    return std::nullopt;
  }
  const fs::path& copy = (*made)->path();
  std::error_code ec;
  // The story's own files, then the episode as every episode up to its number.
  for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) fs::copy_file(it->path(), copy / it->path().filename(), ec);
  }
  const fs::path folder = source / ("episode" + std::to_string(episode));
  // For episode 2 its folder is copied as episode0, episode1 and episode2, so the numbering has no
  // gap and the wanted episode is still number 2. The first failed copy ends the loop, and its
  // error is reported below instead of compiling.
  for (int e = 0; e <= episode && !ec; ++e) {
    fs::copy(folder, copy / ("episode" + std::to_string(e)), fs::copy_options::recursive, ec);
  }
  std::optional<CompiledStory> story;
  if (ec) {
    *error = folder.string() + ": " + ec.message();
  } else if (auto compiled = CompileStory(copy)) {
    story = std::move(compiled.value());
  } else {
    *error = compiled.error();
  }
  return story;
}

}  // namespace pp::kit::tool
