// Where zone: and choose: point, worked out from a world's zone table as the program holds it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "format/story_numbers.h"
#include "frame/main_loop.h"
#include "headless/zone_targets.h"
#include "kit/diagnostics.h"
#include "platform/machine.h"
#include "program/program.h"

namespace pp::headless {
namespace {

class ZoneTargetsTest : public ::testing::Test {
 protected:
  ZoneTargetsTest() : machine_(platform::DefaultMachineConfig()), p_(machine_) {
    p_.world.FlagTable = flags_;
    p_.world.ZoneTable = zones_;
    p_.world.StateTable = states_;
  }

  void SetZone(int index, std::int16_t left, std::int16_t top, std::int16_t right,
               std::int16_t bottom) {
    const std::size_t at = static_cast<std::size_t>(index) * kZoneRecordBytes;
    const std::array<std::int16_t, 4> values{left, top, right, bottom};
    for (std::size_t i = 0; i < values.size(); ++i) {
      zones_[at + 2 * i] = static_cast<std::uint8_t>(values[i] & 0xFF);
      zones_[at + 2 * i + 1] = static_cast<std::uint8_t>((values[i] >> 8) & 0xFF);
    }
  }

  platform::Machine machine_;
  Program p_;
  std::array<std::uint8_t, 256> flags_{};
  std::array<std::uint8_t, kZoneCount * kZoneRecordBytes> zones_{};
  std::array<std::uint8_t, kStateCount * kStateRecordBytes> states_{};
};

TEST_F(ZoneTargetsTest, AZoneIsClickedNearItsMiddleWhereNoEarlierZoneCoversIt) {
  // talk (zone 4) covers (8..79, 144..183); zone 2 lies over its middle, so the click goes
  // beside zone 2, at the nearest cell whose hot spot only talk takes.
  SetZone(4, 8, 144, 79, 183);
  ZoneTargets targets(p_);
  std::string error;
  auto cell = targets.CellFor(4, &error);
  ASSERT_TRUE(cell) << error;
  // The middle is (43.5, 163.5): the hot spot of row 20, column 5 is (43, 165).
  EXPECT_EQ(cell->row, 20);
  EXPECT_EQ(cell->column, 5);
  SetZone(2, 24, 152, 63, 175);
  cell = targets.CellFor(4, &error);
  ASSERT_TRUE(cell) << error;
  EXPECT_EQ(LiveZoneAt(p_, *cell), 5);
  // (43, 149), just above zone 2, is nearer the middle than (67, 165) beside it.
  EXPECT_EQ(cell->row, 18);
  EXPECT_EQ(cell->column, 5);

  // A zone whose every cell an earlier zone takes cannot be clicked.
  SetZone(1, 0, 0, 319, 199);
  EXPECT_FALSE(targets.CellFor(4, &error));
  EXPECT_NE(error.find("zone 'talk' cannot be clicked now"), std::string::npos) << error;
}

TEST_F(ZoneTargetsTest, ObjectZonesAreFoundByNameAndOnlyWhileLive) {
  SetZone(8, 200, 40, 231, 71);
  ZoneNames names;
  names[8] = "lamp";
  ZoneTargets targets(p_, {names});
  std::string error;
  EXPECT_EQ(targets.ZoneNamed("lamp", &error), 8);
  EXPECT_EQ(targets.ZoneNamed("object8", &error), 8);
  EXPECT_EQ(targets.ZoneNamed("meet", &error), kMeetZone);
  EXPECT_EQ(targets.ZoneNamed("next-person", &error), 3);
  EXPECT_FALSE(targets.ZoneNamed("lamps", &error));
  EXPECT_NE(error.find("no zone 'lamps' in episode 0 (its zones: previous-choice, next-choice, "
                       "previous-person, next-person, talk, confirm, meet, object7, lamp, "),
            std::string::npos)
      << error;
  // Zone 8 is live while flag 11 is set.
  EXPECT_FALSE(targets.CellFor(8, &error));
  flags_[8 + kObjectLiveFlagOffset] = 1;
  const auto cell = targets.CellFor(8, &error);
  ASSERT_TRUE(cell) << error;
  EXPECT_EQ(LiveZoneAt(p_, *cell), 9);
  // In an episode the names do not cover, object zones keep their made-up names.
  p_.story.EpisodeNumber = 1;
  EXPECT_FALSE(targets.ZoneNamed("lamp", &error));
}

TEST_F(ZoneTargetsTest, ANameNearAZoneNameIsSuggested) {
  ZoneNames names;
  names[8] = "lamp";
  ZoneTargets targets(p_, {names}, kit::DidYouMean);
  const struct {
    const char* name;
    const char* suggestion;  // "" for none
  } cases[] = {
      {"lamps", "lamp"},
      {"Lamp", "lamp"},
      {"meat", "meet"},
      {"tlak", "talk"},
      {"next_person", "next-person"},
      {"gramophone", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(targets.ZoneNamed(c.name, &error));
    const std::string head = "no zone '" + std::string(c.name) + "' in episode 0";
    const std::string hint =
        *c.suggestion != '\0' ? " (did you mean '" + std::string(c.suggestion) + "'?)" : "";
    EXPECT_EQ(error.rfind(head + hint + " (its zones: previous-choice, ", 0), 0u) << error;
  }
}

TEST_F(ZoneTargetsTest, AChoiceIsReachedFromTheFirstAndConfirmed) {
  ZoneTargets targets(p_);
  std::string error;
  EXPECT_EQ(targets.ChoiceClicks(1, 2, &error), (std::vector<int>{0, 0, 5}));
  EXPECT_EQ(targets.ChoiceClicks(2, 2, &error), (std::vector<int>{0, 0, 1, 5}));
  EXPECT_EQ(targets.ChoiceClicks(3, 3, &error), (std::vector<int>{0, 0, 1, 1, 5}));
}

TEST_F(ZoneTargetsTest, AChoiceNotOnScreenIsAnError) {
  ZoneTargets targets(p_);
  const struct {
    int n;
    std::optional<int> shown;
    const char* error;
  } cases[] = {
      {1, std::nullopt, "choose:1: no dialogue is on screen"},
      {3, 2, "choose:3: the dialogue on screen offers 2 choices"},
      {2, 1, "choose:2: the dialogue on screen offers 1 choice"},
      {1, 0, "choose:1: the dialogue on screen offers no choice"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(targets.ChoiceClicks(c.n, c.shown, &error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace pp::headless
