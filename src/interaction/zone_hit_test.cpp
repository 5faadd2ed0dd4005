#include "interaction/zone_hit_test.h"

#include "format/story_numbers.h"
#include "story/world_records.h"

namespace pp {
namespace {

bool ZoneIsLive(const Program& p, int zone) {
  if (zone < kMeetZone) return true;
  if (zone == kMeetZone) return Flag(p, kMeetUsedFlag) == 0;
  return Flag(p, zone + kObjectLiveFlagOffset) != 0;
}

}  // namespace

std::uint8_t LiveZoneAt(const Program& p, CellPosition cell) {
  const int x = 8 * cell.column + 3;
  const int y = 8 * cell.row + 5;
  for (int zone = 0; zone < kZoneCount; ++zone) {
    if (!ZoneIsLive(p, zone)) continue;
    if (ZoneCoordinate(p, zone, kZoneLeft) <= x && x <= ZoneCoordinate(p, zone, kZoneRight) &&
        ZoneCoordinate(p, zone, kZoneTop) <= y && y <= ZoneCoordinate(p, zone, kZoneBottom)) {
      return static_cast<std::uint8_t>(zone + 1);
    }
  }
  return 0;
}

std::uint8_t ZoneHitTest(Program& p) {
  const std::uint8_t code = LiveZoneAt(p, p.input.PointerCursor);
  const int zone = code - 1;
  if (zone == kMeetZone) SetFlag(p, kMeetUsedFlag, 1);
  if (zone >= kFirstObjectZone) SetFlag(p, zone + kObjectLookedFlagOffset, 1);
  return code;
}

}  // namespace pp
