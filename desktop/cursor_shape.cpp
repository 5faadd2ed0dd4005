/*
 * Picks the mouse cursor, the first matching case winning.
 */
#include "desktop/cursor_shape.h"

namespace pp::app {

CursorShape CursorFor(const std::optional<ScreenCell>& cell, bool zone_hint,
                      const LiveZoneProbe& live_zone, bool outlined) {
  if (!cell) return CursorShape::kArrow;
  // Testing live_zone before the call matters: calling an empty std::function throws.
  if (zone_hint && live_zone && live_zone(cell->row, cell->column)) return CursorShape::kHand;
  return outlined ? CursorShape::kArrow : CursorShape::kHidden;
}

}  // namespace pp::app
