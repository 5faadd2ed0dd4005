#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "interaction/narration.h"
#include "interaction/zone_hit_test.h"
#include "support/narration_log.h"
#include "support/zone_fixture.h"

namespace pp {
namespace {

using testing::ZoneTest;

TEST_F(ZoneTest, HotSpotIsInsideThePointerCell) {
  struct Case {
    std::uint16_t row, column;
    std::int16_t x, y;
  };
  for (const Case c : {Case{1, 1, 11, 13}, Case{23, 38, 307, 189}, Case{2, 3, 27, 21}}) {
    SetZone(3, {c.x, c.y, c.x, c.y});  // a single pixel
    PointAt(c.row, c.column);
    EXPECT_EQ(ZoneHitTest(p_), 4) << c.row << "," << c.column;
    SetZone(3, {static_cast<std::int16_t>(c.x + 1), c.y, static_cast<std::int16_t>(c.x + 1), c.y});
    EXPECT_EQ(ZoneHitTest(p_), 0) << c.row << "," << c.column;
  }
}

TEST_F(ZoneTest, LowerIndexWinsWhereZonesOverlap) {
  SetZone(4, {0, 0, 319, 199});
  SetZone(2, {0, 0, 100, 100});
  PointAt(1, 1);
  EXPECT_EQ(ZoneHitTest(p_), 3);
  PointAt(20, 20);
  EXPECT_EQ(ZoneHitTest(p_), 5);
}

TEST_F(ZoneTest, NegativeEdgesCompareSigned) {
  SetZone(1, {-10, -10, 20, 20});
  PointAt(1, 1);
  EXPECT_EQ(ZoneHitTest(p_), 2);
}

TEST_F(ZoneTest, MeetZoneWorksOnceUntilFlagZeroIsCleared) {
  SetZone(6, {0, 0, 319, 199});
  SetZone(8, {0, 0, 319, 199});
  PointAt(5, 5);
  EXPECT_EQ(ZoneHitTest(p_), 7);
  EXPECT_EQ(flags_[0], 1);
  EXPECT_EQ(ZoneHitTest(p_), 0);
  flags_[11] = 1;  // zone 8 switched on by the story
  EXPECT_EQ(ZoneHitTest(p_), 9);
  EXPECT_EQ(flags_[16], 1);
  flags_[0] = 0;
  EXPECT_EQ(ZoneHitTest(p_), 7);
}

TEST_F(ZoneTest, LiveZoneAtAnswersLikeTheHitTestWithoutItsEffects) {
  SetZone(6, {0, 0, 100, 100});    // the meet zone
  SetZone(8, {200, 0, 319, 199});  // an object zone, off until flag 11
  PointAt(1, 1);
  const std::array<std::uint8_t, 256> before = flags_;
  EXPECT_EQ(LiveZoneAt(p_, {5, 5}), 7);
  EXPECT_EQ(LiveZoneAt(p_, {5, 30}), 0);
  flags_[11] = 1;
  EXPECT_EQ(LiveZoneAt(p_, {5, 30}), 9);
  flags_[11] = 0;
  EXPECT_EQ(flags_, before);
  // It looks at the cell it is given, not at the pointer.
  EXPECT_EQ(p_.input.PointerCursor.row, 1);
  EXPECT_EQ(p_.input.PointerCursor.column, 1);
}

TEST_F(ZoneTest, EachLiveZoneIsToldWithTheMiddleOfTheCellsItTakes) {
  // Zone 2 under cells rows 2-4, columns 2-6; zone 1, first in order, takes its column 2; zone
  // 0 reaches off the screen and holds only the hot spot of cell (1, 1).
  SetZone(2, {19, 21, 51, 37});
  SetZone(1, {19, 21, 26, 37});
  SetZone(0, {-50, -50, 11, 13});
  testing::NarrationLog told;
  machine_.SetHost(&told);
  NarrateLiveZones(p_);
  machine_.SetHost(nullptr);
  ASSERT_EQ(told.live_zones.size(), 1u);
  // Zone 2's twelve cells in reading order, the seventh in the middle: row 3, column 5.
  const std::vector<platform::LiveZone> expected = {{0, {1, 1}}, {1, {3, 2}}, {2, {3, 5}}};
  EXPECT_EQ(told.live_zones[0], expected);
}

TEST_F(ZoneTest, ObjectZonesAreLiveOnlyWithTheirFlag) {
  for (int zone = 7; zone <= 11; ++zone) {
    flags_ = {};
    flags_[0] = 1;  // the meet zone is used up
    SetZone(zone, {0, 0, 319, 199});
    PointAt(10, 10);
    EXPECT_EQ(ZoneHitTest(p_), 0) << zone;
    flags_[zone + 3] = 1;
    EXPECT_EQ(ZoneHitTest(p_), zone + 1) << zone;
    EXPECT_EQ(flags_[zone + 8], 1) << zone;
    SetZone(zone, {0, 0, -1, -1});
  }
}

}  // namespace
}  // namespace pp
