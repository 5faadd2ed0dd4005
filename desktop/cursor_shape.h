#pragma once
// Which cursor the mouse shows over the window: the arrow off the picture; over it none, as the
// game's pointer stands for it, or a hand over a zone a click would act on when the player has
// turned the zone hint on.
#include <cstdint>
#include <functional>
#include <optional>

#include "desktop/view_geometry.h"

namespace pp::app {

// Whether a click at this cell would act on a live zone.
using LiveZoneProbe = std::function<bool(int row, int column)>;

enum class CursorShape : std::uint8_t { kArrow, kHidden, kHand };

// `cell` is the cell under the mouse, none off the picture. The probe is asked only with the
// hint on, and may be empty (no zones known): then no hand.
// With `outlined`, the window's own arrow stays over the picture (where the game's pointer, kept
// inside rows 1 to 23, may stand a row away from the click's cell) instead of none.
CursorShape CursorFor(const std::optional<ScreenCell>& cell, bool zone_hint,
                      const LiveZoneProbe& live_zone, bool outlined = false);

}  // namespace pp::app
