#pragma once
// The names and source places of a story's numbered things, so that findings and graphs speak
// of "state anna-hello (episode0/episode.toml:42)" rather than of numbers. A data folder gets
// made-up names (person3, state14) and places in its data files.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "format/story_numbers.h"
#include "kit/finding.h"
#include "kit/story_folder.h"
#include "kit/world_records.h"

namespace pp::kit {

struct Named {
  std::string name;
  std::string place;  // "FILE:LINE" in sources, "FILE" in data
};

// A text's name and place, and in sources the file and source line of each of its bytes, so
// that a finding can name the line at fault.
struct NamedText : Named {
  std::string file;
  std::vector<int> lines;
};

struct EpisodeNames {
  std::array<Named, kPersonCount + 1> persons;  // by person number 1..20
  std::array<Named, kStateCount> states;
  std::vector<NamedText> texts;                   // by text byte - 1
  std::array<Named, 129> pictures;                // by bank number 1..128
  std::array<Named, kAnimationCount> animations;  // by number - 50
  std::array<Named, kZoneCount> zones;
  std::array<std::string, 256> flags;
  std::string world_place;  // where the tables come from: episode.toml or str<N>.dat
};

struct StoryNames {
  std::vector<EpisodeNames> episodes;
  std::vector<NamedText> common_texts;  // texts 1 to 11
  // What story.toml acknowledges: the episode the story ends after on purpose (-1: not said),
  // and the warnings it accepts by name, with the places of their keys.
  int last_episode = -1;
  std::string last_episode_place;
  std::vector<Named> accepted_warnings;
  // What the compiler found of the sources that the data cannot show (pictures it could only
  // approximate), reported with the checker's findings.
  std::vector<Finding> source_findings;
  // Where each colour file's entries are, by adapter letter: set * 16 + colour number to
  // "FILE:LINE:COLUMN". A letter missing here (a data folder) is its data file.
  std::map<char, std::array<std::string, 2 * kPictureColours>> colour_places;
};

// The source names of zones 0 to 6, whose roles are fixed.
inline constexpr const auto& kFixedZoneKeys = kZoneRoleNames;

// The flag names a source may use for the flags with fixed roles, given object zone names.
std::string FixedFlagName(int flag, const std::array<Named, kZoneCount>& zones);
// Made-up names for a story read from data files.
StoryNames DefaultNames(const StoryFolder& story);

}  // namespace pp::kit
