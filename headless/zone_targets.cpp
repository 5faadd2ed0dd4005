/*
 * Turns the names and choice numbers of a script into zones, and zones into pointer cells. The
 * answers are worked out at each call from the Program held by reference, so they follow the
 * episode and the zones as they are at that moment, and the Program must outlive this object.
 * Failures come back as an empty optional with the error text set.
 */
#include "headless/zone_targets.h"

#include <cstdlib>
#include <limits>

#include "format/story_numbers.h"
#include "frame/main_loop.h"
#include "interaction/pointer.h"
#include "program/world_records.h"

namespace pp::headless {

ZoneTargets::ZoneTargets(const Program& program, std::vector<ZoneNames> names,
                         NameSuggester suggest)
    : program_(program), names_(std::move(names)), suggest_(std::move(suggest)) {}

std::string ZoneTargets::NameOf(int zone) const {
  if (zone < kFirstObjectZone) return kZoneRoleNames[static_cast<std::size_t>(zone)];
  const std::size_t episode = program_.story.EpisodeNumber;
  // Episodes beyond the list, and zones with an empty name, fall through to the made-up name.
  if (episode < names_.size() && !names_[episode][static_cast<std::size_t>(zone)].empty()) {
    return names_[episode][static_cast<std::size_t>(zone)];
  }
  return "object" + std::to_string(zone);
}

std::optional<int> ZoneTargets::ZoneNamed(std::string_view name, std::string* error) const {
  std::vector<std::string> known;
  for (int zone = 0; zone < kZoneCount; ++zone) {
    const std::string own = NameOf(zone);
    // Zones are tried in order, so the lowest one wins if two share a name.
    if (own == name) return zone;
    // The made-up name of an object zone serves even where the sources name it.
    if (zone >= kFirstObjectZone && name == "object" + std::to_string(zone)) return zone;
    known.push_back(own);
  }
  std::string list;
  for (const std::string& own : known) list += (list.empty() ? "" : ", ") + own;
  *error = "no zone '" + std::string(name) + "' in episode " +
           std::to_string(program_.story.EpisodeNumber) + (suggest_ ? suggest_(name, known) : "") +
           " (its zones: " + list + ")";
  return std::nullopt;
}

std::optional<CellPosition> ZoneTargets::CellFor(int zone, std::string* error) const {
  const int left = ZoneCoordinate(program_, zone, kZoneLeft);
  const int top = ZoneCoordinate(program_, zone, kZoneTop);
  const int right = ZoneCoordinate(program_, zone, kZoneRight);
  const int bottom = ZoneCoordinate(program_, zone, kZoneBottom);
  // Twice the middle, so that halves stay whole.
  const int mid_x2 = left + right;
  const int mid_y2 = top + bottom;
  std::optional<CellPosition> best;
  long best_distance = std::numeric_limits<long>::max();
  for (int row = kPointerTopRow; row <= kPointerBottomRow; ++row) {
    for (int column = kPointerLeftColumn; column <= kPointerRightColumn; ++column) {
      const CellPosition cell{static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)};
      // LiveZoneAt counts zones from 1, hence the + 1. Asking it about every cell, rather than
      // computing one from the rectangle, also rules out cells where another zone takes the click.
      if (LiveZoneAt(program_, cell) != zone + 1) continue;
      // The cell's hot spot is at 8 * column + 3, 8 * row + 5, doubled to match the doubled
      // middle. For a zone from 60 to 100 and column 10, that is 2 * 83 - 160 = 6, twice the true
      // distance of 3.
      const long dx = 2L * (8 * column + 3) - mid_x2;
      const long dy = 2L * (8 * row + 5) - mid_y2;
      // Strictly less, so on a tie the upper row, then the left column, is kept.
      if (dx * dx + dy * dy < best_distance) {
        best_distance = dx * dx + dy * dy;
        best = cell;
      }
    }
  }
  if (!best) {
    *error = "zone '" + NameOf(zone) + "' cannot be clicked now: it is not live, or no cell " +
             "of the pointer hits it before an earlier zone";
  }
  return best;
}

std::optional<std::vector<int>> ZoneTargets::ChoiceClicks(int n, std::optional<int> shown,
                                                          std::string* error) const {
  // A click with no dialogue up would land on whatever zone holds that cell, silently.
  if (!shown) {
    *error = "choose:" + std::to_string(n) + ": no dialogue is on screen";
    return std::nullopt;
  }
  if (n < 1 || n > *shown) {
    *error = "choose:" + std::to_string(n) + ": the dialogue on screen offers " +
             (*shown == 0   ? std::string("no choice")
              : *shown == 1 ? std::string("1 choice")
                            : std::to_string(*shown) + " choices");
    return std::nullopt;
  }
  // Back to the first choice (at the first, previous-choice changes and redraws nothing), on to
  // the n-th, then confirm.
  std::vector<int> zones(kChoiceCount - 1, 0);
  // The range check above keeps n - 1 from going negative. With a kChoiceCount of 3, n = 1 gives
  // 0, 0, 5 and n = 3 gives 0, 0, 1, 1, 5.
  zones.insert(zones.end(), static_cast<std::size_t>(n - 1), 1);
  zones.push_back(5);
  return zones;
}

}  // namespace pp::headless
