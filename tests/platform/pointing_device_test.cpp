// The pointing device's queue: clicks kept in order, a move superseded by whatever follows it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/pointing_device.h"

namespace pp::platform {
namespace {

// Takes events until the device has none, so the device is empty afterwards and the vector keeps
// the order in which they were handed out.
std::vector<PointingEvent> Drain(PointingDevice& device) {
  std::vector<PointingEvent> events;
  while (const auto event = device.Take()) events.push_back(*event);
  return events;
}

TEST(PointingDeviceTest, ClicksStayInOrderAndAMoveGivesWayToTheNextEvent) {
  PointingDevice device;
  EXPECT_TRUE(device.Empty());
  EXPECT_FALSE(device.Take().has_value());

  // The move to 3,4 gives way to 5,6, which gives way to the click at 7,8, and the move to 9,10
  // gives way to the click at 11,12. The final move has nothing after it and stays.
  device.MoveTo(3, 4);
  device.MoveTo(5, 6);
  device.Click(7, 8);
  device.MoveTo(9, 10);
  device.Click(11, 12);
  device.MoveTo(13, 14);
  EXPECT_EQ(device.ClicksWaiting(), 2u);
  // A look does not take.
  EXPECT_EQ(device.Peek(), (PointingEvent{7, 8, true}));
  EXPECT_EQ(device.Peek(), (PointingEvent{7, 8, true}));
  const std::vector<PointingEvent> expected = {{7, 8, true}, {11, 12, true}, {13, 14, false}};
  EXPECT_EQ(Drain(device), expected);
  EXPECT_TRUE(device.Empty());

  device.Click(1, 1);
  device.Clear();
  EXPECT_TRUE(device.Empty());
  EXPECT_EQ(device.ClicksWaiting(), 0u);
}

TEST(PointingDeviceTest, AProgramThatFallsBehindLosesTheOldestClicks) {
  PointingDevice device;
  for (int k = 0; k < 40; ++k) device.Click(k % 25, k % 40);
  const std::vector<PointingEvent> events = Drain(device);
  ASSERT_EQ(events.size(), 32u);
  // Of 40 clicks the queue keeps 32, so clicks 0 to 7 are lost and number 8 comes first. The last,
  // number 39, has 39 % 25 = 14 as its first coordinate.
  EXPECT_EQ(events.front(), (PointingEvent{8, 8, true}));
  EXPECT_EQ(events.back(), (PointingEvent{39 % 25, 39, true}));
}

}  // namespace
}  // namespace pp::platform
