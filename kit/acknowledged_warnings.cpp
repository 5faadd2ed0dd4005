/*
 * Reads a story's last_episode and accept settings from its TOML table into StoryNames, each with
 * its place in the source, and gathers errors rather than stopping at the first.
 */
#include "kit/acknowledged_warnings.h"

#include <algorithm>
#include <iterator>

#include "format/story_numbers.h"
#include "kit/story_checker.h"

namespace pp::kit {

void ReadAcknowledged(const toml::table& t, const Where& where, StoryNames& names,
                      ErrorList& errors) {
  auto last = GetInt(t, "last_episode", 0, kLastEpisode, where);
  if (!last) {
    errors.Add(Error{last.error()});
  } else if (*last) {
    // The outer value is missing on a bad entry, the inner one when the key is absent; absence
    // leaves the names as they were.
    names.last_episode = **last;
    names.last_episode_place = where.Place(*t.get("last_episode"));
  }
  const std::vector<std::string> kinds(std::begin(kWarningKinds), std::end(kWarningKinds));
  auto accepted = GetArray(t, "accept", kinds.size(), "accepted warnings", where);
  if (!accepted) {
    errors.Add(Error{accepted.error()});
    return;
  }
  for (const toml::node* n : *accepted) {
    if (!n->is_string()) {
      errors.Add(where.At(*n, "an accepted warning is named by a string"));
      continue;
    }
    const std::string& name = n->as_string()->get();
    if (std::find(kinds.begin(), kinds.end(), name) == kinds.end()) {
      errors.Add(
          where.At(*n, "there is no warning named '" + name + "'" + DidYouMean(name, kinds)));
      // A bad entry is reported and skipped; the good ones around it are still kept.
      continue;
    }
    names.accepted_warnings.push_back({name, where.Place(*n)});
  }
}

}  // namespace pp::kit
