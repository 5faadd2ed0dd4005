/*
 * Makes up a name for each numbered thing in a story that has only data files, pairing it with the
 * file it came from. Names kept in the story's zone names are preferred for object zones, and the
 * object flags then take their names from the zones.
 */
#include "kit/story_names.h"

#include "kit/file_names.h"
#include "kit/zone_names_file.h"

namespace pp::kit {

std::string FixedFlagName(int flag, const std::array<Named, kZoneCount>& zones) {
  if (flag == 0) return "meet-used";
  // Both ranges cover zones 7 to 11: flag 12 is live and flag 17 looked for zone 9.
  if (flag >= 10 && flag <= 14) return "live:" + zones[flag - 3].name;
  if (flag >= 15 && flag <= 19) return "looked:" + zones[flag - 8].name;
  return "";
}

StoryNames DefaultNames(const StoryFolder& story) {
  StoryNames names;
  for (std::size_t e = 0; e < story.episodes.size(); ++e) {
    const int episode = static_cast<int>(e);
    const EpisodeFiles& files = story.episodes[e];
    EpisodeNames n;
    const std::string world = WorldFileName(episode);
    n.world_place = world;
    for (int p = 1; p <= kPersonCount; ++p) n.persons[p] = {"person" + std::to_string(p), world};
    for (int s = 0; s < kStateCount; ++s) n.states[s] = {"state" + std::to_string(s), world};
    for (std::size_t t = 0; t < files.texts.size(); ++t) {
      // Counts from 1 within the episode's own file, so text 12, the first one there, is called
      // "text1".
      n.texts.push_back({{"text" + std::to_string(t + 1), EpisodeTextFileName(episode)}, {}, {}});
    }
    for (int k = 1; k <= 128; ++k) {
      n.pictures[k] = {"picture" + std::to_string(k), GameBankName(episode)};
    }
    for (int a = 0; a < kAnimationCount; ++a) {
      // Animation numbers start at 50, so index 0 is "animation50".
      n.animations[a] = {"animation" + std::to_string(a + 50), world};
    }
    for (int z = 0; z < kZoneCount; ++z) {
      const std::string kept = z < 7 ? "" : SourceZoneName(story.zone_names, episode, z);
      n.zones[z] = {z < 7          ? kFixedZoneKeys[z]
                    : kept.empty() ? "object" + std::to_string(z)
                                   : kept,
                    world};
    }
    // Must come after the zones are named, since FixedFlagName builds "live:" and "looked:" names
    // from them.
    for (int f = 0; f < 256; ++f) {
      const std::string fixed = FixedFlagName(f, n.zones);
      n.flags[f] = fixed.empty() ? "flag" + std::to_string(f) : fixed;
    }
    names.episodes.push_back(std::move(n));
  }
  for (std::size_t t = 0; t < story.common_texts.size(); ++t) {
    names.common_texts.push_back({{"common" + std::to_string(t + 1), "pretext.bin"}, {}, {}});
  }
  return names;
}

}  // namespace pp::kit
