/*
 * Checks which flags a local clear resets and how the current person moves down and up among those
 * who have a step. A move returns the person it lands on and leaves that person's step and state
 * in p_.story. The state is the person's first state plus the step minus 1, and people at step 0
 * are passed over.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "frame/main_loop.h"
#include "program/world_records.h"
#include "support/zone_fixture.h"

namespace pp {
namespace {

using testing::ZoneTest;

TEST_F(ZoneTest, ClearLocalFlagsClearsZeroToNineteenOnly) {
  flags_.fill(1);
  ClearLocalFlags(p_);
  for (int f = 0; f < 20; ++f) EXPECT_EQ(flags_[f], 0) << f;
  // Flag 20 is the first one past the cleared range, so a bound one too high fails here.
  EXPECT_EQ(flags_[20], 1);
  EXPECT_EQ(flags_[255], 1);
}

class PersonWalkTest : public ZoneTest {
 protected:
  void SetPerson(int person, std::uint8_t first_state, std::uint8_t step) {
    SetPersonField(p_, person, kPersonFirstState, first_state);
    SetPersonField(p_, person, kPersonStep, step);
  }
};

TEST_F(PersonWalkTest, PreviousPersonWalksDownToTheNearestWithAStep) {
  const std::array<std::uint8_t, 5> steps{3, 0, 0, 2, 1};
  for (int i = 0; i < 5; ++i) SetPerson(i + 1, static_cast<std::uint8_t>(10 * (i + 1)), steps[i]);
  std::uint8_t person = PreviousPerson(p_, 5);
  EXPECT_EQ(person, 4);
  EXPECT_EQ(p_.story.CurrentStep, 2);
  EXPECT_EQ(p_.story.CurrentState, 40 + 2 - 1);
  person = PreviousPerson(p_, person);
  // People 3 and 2 are skipped for their step 0.
  EXPECT_EQ(person, 1);
  EXPECT_EQ(p_.story.CurrentState, 10 + 3 - 1);
  EXPECT_EQ(PreviousPerson(p_, person), 1);
}

TEST_F(PersonWalkTest, NextPersonWalksUpAndStaysWhenNoneIsAbove) {
  SetPerson(2, 5, 1);
  SetPerson(7, 20, 4);
  EXPECT_EQ(NextPerson(p_, 2), 7);
  EXPECT_EQ(p_.story.CurrentState, 23);
  // Nobody above person 7 has a step, and the walk ends on person 20, whose step is 0.
  EXPECT_EQ(NextPerson(p_, 7), 7);
  SetPerson(20, 30, 2);
  EXPECT_EQ(NextPerson(p_, 20), 20);
  // Staying on a person still loads the step just set for it.
  EXPECT_EQ(p_.story.CurrentStep, 2);
}

TEST_F(PersonWalkTest, NoCurrentPersonChangesNothing) {
  SetPerson(1, 5, 1);
  // Zeroed so that loading person 1's step of 1 would show.
  p_.story.CurrentStep = 0;
  EXPECT_EQ(PreviousPerson(p_, 0), 0);
  EXPECT_EQ(NextPerson(p_, 0), 0);
  EXPECT_EQ(p_.story.CurrentStep, 0);
}

}  // namespace
}  // namespace pp
