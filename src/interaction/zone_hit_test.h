#pragma once
// ZoneHitTest: the zone under the pointer as a CommandCode, for the main loop and the choice
// dialogue alike.
#include <array>
#include <cstdint>
#include <span>

#include "format/world_records.h"
#include "program/program.h"

namespace pp {

// The live zones' rectangles, read once, for asking about many cells (LiveZoneAt's answers).
class LiveZoneMap {
 public:
  // A live zone's number and its rectangle in pixels, edges included.
  struct Rect {
    int zone, left, right, top, bottom;
  };

  explicit LiveZoneMap(const Program& p);
  std::uint8_t At(CellPosition cell) const;
  // The live zones in zone order, the order in which they are hit.
  std::span<const Rect> live() const { return std::span(live_).first(count_); }

 private:
  std::array<Rect, kZoneCount> live_{};
  int count_ = 0;
};

std::uint8_t ZoneHitTest(Program& p);
// The CommandCode ZoneHitTest would give with the pointer at `cell`, without its effects: for a
// front end that shows where a click would do something.
std::uint8_t LiveZoneAt(const Program& p, CellPosition cell);

}  // namespace pp
