/*
 * Turns a text cell into the code of the live zone under it, or 0 when there is none. A
 * LiveZoneMap keeps the zones that were live when it was built, so later flag changes don't reach
 * it; ZoneHitTest builds a new one on each call.
 */
#include "interaction/zone_hit_test.h"

#include "format/story_numbers.h"
#include "program/world_records.h"

namespace pp {
namespace {

// The flags work in opposite senses: the meet zone is live while its flag is clear, an object zone
// while its flag is set.
bool ZoneIsLive(const Program& p, int zone) {
  if (zone < kMeetZone) return true;
  if (zone == kMeetZone) return Flag(p, kMeetUsedFlag) == 0;
  return Flag(p, zone + kObjectLiveFlagOffset) != 0;
}

}  // namespace

LiveZoneMap::LiveZoneMap(const Program& p) {
  for (int zone = 0; zone < kZoneCount; ++zone) {
    if (!ZoneIsLive(p, zone)) continue;
    live_[count_++] = {zone, ZoneCoordinate(p, zone, kZoneLeft),
                       ZoneCoordinate(p, zone, kZoneRight), ZoneCoordinate(p, zone, kZoneTop),
                       ZoneCoordinate(p, zone, kZoneBottom)};
  }
}

std::uint8_t LiveZoneMap::At(CellPosition cell) const {
  // The pointer's hot spot in the cell; the first live zone in zone order that holds it.
  const int x = 8 * cell.column + 3;
  // Row 2, column 4 gives x = 35 and y = 21.
  const int y = 8 * cell.row + 5;
  for (int i = 0; i < count_; ++i) {
    const Rect& r = live_[i];
    if (r.left <= x && x <= r.right && r.top <= y && y <= r.bottom) {
      return static_cast<std::uint8_t>(r.zone + 1);
    }
  }
  return 0;
}

std::uint8_t LiveZoneAt(const Program& p, CellPosition cell) {
  return LiveZoneMap(p).At(cell);
}

std::uint8_t ZoneHitTest(Program& p) {
  const std::uint8_t code = LiveZoneAt(p, p.input.PointerCursor);
  const int zone = code - 1;
  // Set after the lookup, so this hit still counts and the next lookup passes the zone over.
  if (zone == kMeetZone) SetFlag(p, kMeetUsedFlag, 1);
  if (zone >= kFirstObjectZone) SetFlag(p, zone + kObjectLookedFlagOffset, 1);
  return code;
}

}  // namespace pp
