#pragma once
// Where an input script's zone: and choose: steps point: worked out, when the step runs, from the
// world the program has loaded, so that a test of a story is written in the story's own terms.
// A zone is clicked at the cell nearest its middle whose hot spot hits it (and no live zone
// before it, as the program's hit test takes the first).
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/world_records.h"
#include "program/program.h"

namespace pp::headless {

// The names of an episode's zones in its sources (index = zone); empty strings for none.
using ZoneNames = std::array<std::string, kZoneCount>;
// " (did you mean 'x'?)" for a name not among those known, or ""; the kit's, where a front end
// has it.
using NameSuggester = std::function<std::string(std::string_view, const std::vector<std::string>&)>;

class ZoneTargets {
 public:
  // names[e] are the zones' names of episode e, when the story came from its sources; without
  // them an object zone is called object7 to object11. `suggest`, when given, adds a near name
  // to the error for a name no zone has.
  explicit ZoneTargets(const Program& program, std::vector<ZoneNames> names = {},
                       NameSuggester suggest = {});

  // The zone of that role or object name in the episode now loaded, or an error text.
  std::optional<int> ZoneNamed(std::string_view name, std::string* error) const;
  // The cell to click for the zone, or an error text when no cell hits it now.
  std::optional<CellPosition> CellFor(int zone, std::string* error) const;
  // The zones to click, in order, to confirm the n-th choice (1 to 3) of the dialogue on screen,
  // which shows `shown` choices (none when no dialogue is on screen), or an error text.
  std::optional<std::vector<int>> ChoiceClicks(int n, std::optional<int> shown,
                                               std::string* error) const;

 private:
  std::string NameOf(int zone) const;

  const Program& program_;
  std::vector<ZoneNames> names_;
  NameSuggester suggest_;
};

}  // namespace pp::headless
