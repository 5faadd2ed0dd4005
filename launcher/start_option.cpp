/*
 * Turns the text of the start options into a StartPoint and looks for an episode's files in a data
 * folder. ParseStartPoint splits the text at its first colon, settles the episode, then the state,
 * then the flags one by one. Numbers are tried before names throughout, and names are looked up
 * only when the sources supply them. The first value that fits nothing ends the parse with *error
 * set and no start point.
 */
#include "launcher/start_option.h"

#include <algorithm>
#include <charconv>

#include "format/file_names.h"
#include "format/story_numbers.h"
#include "format/world_records.h"
#include "kit/diagnostics.h"

namespace pp::launcher {
namespace {

std::optional<int> Number(const std::string& s, int limit) {
  int value = 0;
  // from_chars stops quietly at the first character that is no digit, so the test below also asks
  // that it reached the end: "12" passes, "12x" does not. A minus sign is parsed, hence the test
  // for values below zero.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || value < 0 || value > limit) {
    return std::nullopt;
  }
  return value;
}

// A flag named in any episode's sources, or its number.
std::optional<std::uint8_t> FlagNamed(const std::string& name, const kit::StoryNames* names,
                                      std::string* error) {
  // A number wins over a flag of the same spelling. 0 is within Number's range but is no flag, so
  // it goes on to the name search.
  if (const std::optional<int> n = Number(name, kLastSettableFlag); n && *n >= 1) {
    return static_cast<std::uint8_t>(*n);
  }
  std::vector<std::string> known;
  if (names != nullptr) {
    for (const kit::EpisodeNames& episode : names->episodes) {
      for (int flag = 1; flag <= kLastSettableFlag; ++flag) {
        const std::string& own = episode.flags[static_cast<std::size_t>(flag)];
        // The first episode to use the name decides, whichever episode play starts in.
        if (own == name) return static_cast<std::uint8_t>(flag);
        if (!own.empty()) known.push_back(own);
      }
    }
  }
  *error = "--flag: no flag named '" + name + "'" +
           (names != nullptr ? kit::DidYouMean(name, known) : " (a story from data takes 1 to 49)");
  return std::nullopt;
}

}  // namespace

std::optional<StartPoint> ParseStartPoint(const std::string& start,
                                          const std::vector<std::string>& flags,
                                          const kit::StoryNames* names, std::string* error) {
  StartPoint point;
  const std::size_t colon = start.find(':');
  const std::string episode_text = start.substr(0, colon);
  const std::optional<int> episode = Number(episode_text, kLastEpisode);
  const int episodes = names != nullptr ? static_cast<int>(names->episodes.size()) : 0;
  // With names, the episode must also be one the sources have; the lookup of its states below
  // indexes by it unchecked.
  if (!episode || (names != nullptr && *episode >= episodes)) {
    *error = "--start takes EPISODE[:STATE] with an episode 0 to " +
             std::to_string(names != nullptr ? episodes - 1 : kLastEpisode) + ": '" + start + "'";
    return std::nullopt;
  }
  point.episode = static_cast<std::uint16_t>(*episode);
  if (colon != std::string::npos) {
    const std::string state = start.substr(colon + 1);
    if (const std::optional<int> n = Number(state, kStateCount - 1)) {
      point.state = static_cast<std::uint16_t>(*n);
    } else if (names != nullptr) {
      std::vector<std::string> known;
      const auto& states = names->episodes[point.episode].states;
      for (std::size_t s = 0; s < states.size(); ++s) {
        // The loop runs on after a match, so when two states share a name the later one is taken.
        if (states[s].name == state) point.state = static_cast<std::uint16_t>(s);
        if (!states[s].name.empty()) known.push_back(states[s].name);
      }
      if (!point.state) {
        *error = "--start: episode " + std::to_string(*episode) + " has no state named '" + state +
                 "'" + kit::DidYouMean(state, known);
        return std::nullopt;
      }
    } else {
      *error = "--start: a story from data names its states by number 0 to " +
               std::to_string(kStateCount - 1) + ": '" + start + "'";
      return std::nullopt;
    }
  }
  for (const std::string& name : flags) {
    const std::optional<std::uint8_t> flag = FlagNamed(name, names, error);
    if (!flag) return std::nullopt;
    point.flags.push_back(*flag);
  }
  return point;
}

bool EpisodeInData(platform::Folder& data, int episode) {
  return std::all_of(
      kEpisodeFileNames.begin(), kEpisodeFileNames.end(), [&](const NumberedName& file) {
        // Find gives the name as the folder holds it, and Open needs that one. A file whose Close
        // fails counts as absent too, and the first such file ends the search.
        const std::optional<std::string> found = data.Find(file.With(episode).data());
        if (!found) return false;
        platform::FolderOpen opened = data.Open(*found, false);
        return opened.file != nullptr && opened.file->Close();
      });
}

}  // namespace pp::launcher
