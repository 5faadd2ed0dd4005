// Showing, hiding and moving the pointer.
#include <gtest/gtest.h>

#include "interaction/input.h"
#include "interaction/pointer.h"
#include "interaction_fixture.h"

namespace pp::text_input_testing {
namespace {

using PointerTest = InteractionTest;

TEST_F(PointerTest, ResetShowAndHide) {
  ResetPointer(p_);
  EXPECT_EQ(p_.input.PointerCursor.row, 1);
  EXPECT_EQ(p_.input.PointerCursor.column, 1);
  EXPECT_EQ(p_.input.PointerVisible, 1);
  ASSERT_EQ(Ops(), "SD");
  EXPECT_EQ(calls_[0].cursor.row, 1);
  EXPECT_EQ(calls_[0].cursor.column, 1);

  HidePointer(p_);
  EXPECT_EQ(p_.input.PointerVisible, 0);
  p_.input.PointerCursor = {7, 9};
  ShowPointer(p_);
  EXPECT_EQ(p_.input.PointerVisible, 1);
  ASSERT_EQ(Ops(), "SDESD");
  EXPECT_EQ(calls_[3].cursor.row, 7);
  EXPECT_EQ(calls_[3].cursor.column, 9);
}

TEST_F(PointerTest, MovePointerStepsWithinTheLimits) {
  struct Case {
    std::uint16_t code;
    CellPosition from, to;
    const char* ops;
  };
  const Case cases[] = {
      {0x0000, {1, 5}, {1, 4}, "ESD"},    {0x0000, {1, 1}, {1, 1}, ""},
      {0x0202, {23, 38}, {23, 38}, ""},   {0x0202, {23, 10}, {23, 11}, "ESD"},
      {0x0202, {5, 5}, {6, 6}, "ESDESD"}, {0x0101, {5, 5}, {5, 5}, ""},
      {0x0001, {2, 5}, {1, 5}, "ESD"},    {0x0102, {2, 37}, {2, 38}, "ESD"},
      {0x0200, {22, 1}, {23, 1}, "ESD"},  {0x0303, {5, 5}, {5, 5}, ""},
  };
  for (const Case& c : cases) {
    calls_.clear();
    p_.input.PointerCursor = c.from;
    MovePointer(p_, c.code);
    EXPECT_EQ(p_.input.PointerCursor.row, c.to.row) << c.code << " " << c.from.row;
    EXPECT_EQ(p_.input.PointerCursor.column, c.to.column) << c.code << " " << c.from.column;
    EXPECT_EQ(Ops(), c.ops) << c.code;
  }
  // A diagonal is two moves, vertical first: erased at the old cell, drawn at each new one.
  calls_.clear();
  p_.input.PointerCursor = {5, 5};
  MovePointer(p_, MovementCode(kStepOn, kStepBack));
  ASSERT_EQ(Ops(), "ESDESD");
  const std::vector<std::pair<int, int>> cells = {{5, 5}, {6, 5}, {6, 5}, {6, 5}, {6, 4}, {6, 4}};
  for (std::size_t k = 0; k < cells.size(); ++k) {
    EXPECT_EQ(calls_[k].cursor.row, cells[k].first) << k;
    EXPECT_EQ(calls_[k].cursor.column, cells[k].second) << k;
  }
}

TEST_F(PointerTest, MovePointerToJumpsOnceAndClampsToTheLimits) {
  struct Case {
    int row, column;
    CellPosition from, to;
    const char* ops;
  };
  const Case cases[] = {
      {12, 20, {1, 1}, {12, 20}, "ESD"}, {0, 0, {5, 5}, {1, 1}, "ESD"},
      {24, 39, {5, 5}, {23, 38}, "ESD"}, {-3, 99, {5, 5}, {1, 38}, "ESD"},
      {7, 9, {7, 9}, {7, 9}, ""},        {0, 10, {1, 10}, {1, 10}, ""},
  };
  for (const Case& c : cases) {
    calls_.clear();
    p_.input.PointerCursor = c.from;
    MovePointerTo(p_, c.row, c.column);
    EXPECT_EQ(p_.input.PointerCursor.row, c.to.row) << c.row << "," << c.column;
    EXPECT_EQ(p_.input.PointerCursor.column, c.to.column) << c.row << "," << c.column;
    ASSERT_EQ(Ops(), c.ops) << c.row << "," << c.column;
    // Erased at the old cell, saved and drawn at the new one.
    if (!calls_.empty()) {
      EXPECT_EQ(calls_[0].cursor.row, c.from.row);
      EXPECT_EQ(calls_[2].cursor.column, c.to.column);
    }
  }
}

TEST_F(PointerTest, ThePointingDeviceMovesAShownPointerAndClicksAsEnter) {
  platform::PointingDevice& device = machine_.pointing;
  ResetPointer(p_);
  calls_.clear();
  // A move alone gives no key; the pointer is on its new cell.
  device.MoveTo(10, 12);
  EXPECT_EQ(PollKey(p_), kNoKey);
  EXPECT_EQ(Ops(), "ESD");
  EXPECT_EQ(p_.input.PointerCursor.row, 10);
  EXPECT_EQ(p_.input.PointerCursor.column, 12);
  // A click moves and confirms; a waiting key comes first.
  machine_.console.PushByte('x');
  device.Click(4, 30);
  EXPECT_EQ(WaitKey(p_), 'x');
  EXPECT_EQ(p_.input.PointerCursor.row, 10);
  EXPECT_EQ(WaitKey(p_), 13);
  EXPECT_EQ(p_.input.PointerCursor.row, 4);
  EXPECT_EQ(p_.input.PointerCursor.column, 30);
  EXPECT_TRUE(device.Empty());

  // A hidden pointer and a running replay keep their cell; the click still confirms, and a move
  // waits until the pointer is the player's again.
  HidePointer(p_);
  calls_.clear();
  device.Click(20, 2);
  EXPECT_EQ(PollKey(p_), 13);
  device.MoveTo(21, 3);
  EXPECT_EQ(PollKey(p_), kNoKey);
  EXPECT_FALSE(device.Empty());
  EXPECT_EQ(Ops(), "");
  ShowPointer(p_);
  p_.replay.ReplayRunning = 1;
  EXPECT_EQ(PollKey(p_), kNoKey);
  device.Click(16, 16);
  EXPECT_EQ(PollKey(p_), 13);
  EXPECT_EQ(Ops(), "SD");
  EXPECT_EQ(p_.input.PointerCursor.row, 4);
  EXPECT_EQ(p_.input.PointerCursor.column, 30);
  // The click took the move's place; a new move is made as soon as the replay is over.
  device.MoveTo(21, 3);
  p_.replay.ReplayRunning = 0;
  EXPECT_EQ(PollKey(p_), kNoKey);
  EXPECT_EQ(p_.input.PointerCursor.row, 21);
  EXPECT_EQ(p_.input.PointerCursor.column, 3);
  EXPECT_TRUE(device.Empty());
}

}  // namespace
}  // namespace pp::text_input_testing
