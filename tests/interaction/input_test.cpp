// Key bytes, the joystick folded into them, and the slot-digit prompt.
#include <gtest/gtest.h>

#include "interaction/input.h"
#include "interaction_fixture.h"

namespace pp::text_input_testing {
namespace {

// A stand-in for the game port at 201h: a write starts both axis timers, each read sees an axis
// bit set until its count of reads has passed; button 0 clears bit 6 while pressed. It notes
// whether interrupts were enabled at each access.
struct FakeStick {
  std::uint32_t x_reads = 70;
  std::uint32_t y_reads = 70;
  bool button = false;
  std::uint32_t remaining_x = 0;
  std::uint32_t remaining_y = 0;
  int writes = 0;
  std::uint32_t reads_since_write = 0;
  int accesses_with_interrupts = 0;

  platform::Clock* clock = nullptr;

  std::uint8_t Read() {
    if (clock->InterruptsEnabled()) ++accesses_with_interrupts;
    ++reads_since_write;
    std::uint8_t value = button ? 0xB0 : 0xF0;
    if (remaining_x > 0) {
      value |= 0x04;
      --remaining_x;
    }
    if (remaining_y > 0) {
      value |= 0x08;
      --remaining_y;
    }
    return value;
  }
  void Start() {
    if (clock->InterruptsEnabled()) ++accesses_with_interrupts;
    ++writes;
    reads_since_write = 0;
    remaining_x = x_reads;
    remaining_y = y_reads;
  }
  void Attach(platform::Machine& machine) {
    clock = &machine.clock;
    machine.ports.Register(
        0x201, this, [](void* stick) { return static_cast<FakeStick*>(stick)->Read(); },
        [](void* stick, std::uint8_t) { static_cast<FakeStick*>(stick)->Start(); });
  }
};

class KeyboardTest : public InteractionTest {
 protected:
  KeyboardTest() : InteractionTest(false) { stick_.Attach(machine_); }
  FakeStick stick_;
};

class JoystickTest : public InteractionTest {
 protected:
  JoystickTest() : InteractionTest(true) { stick_.Attach(machine_); }
  FakeStick stick_;
};

TEST_F(KeyboardTest, WaitKeyNeverGives255AndExtendedKeysComeAsTwoBytes) {
  EXPECT_EQ(PollKey(p_), kNoKey);
  for (std::uint8_t byte : Bytes{255, 'a', 255, 0, 72}) machine_.console.PushByte(byte);
  EXPECT_EQ(WaitKey(p_), 'a');
  EXPECT_EQ(WaitKey(p_), 0);
  EXPECT_EQ(WaitKey(p_), 72);
  machine_.console.PushByte('z');
  FlushKeyboard(p_);
  EXPECT_EQ(PollKey(p_), kNoKey);
}

TEST_F(KeyboardTest, WithoutAGamePortTheStickIsNeverTouched) {
  stick_.x_reads = 10;
  for (int k = 0; k < 30; ++k) EXPECT_EQ(PollKey(p_), kNoKey);
  EXPECT_EQ(stick_.writes, 0);
  EXPECT_EQ(stick_.reads_since_write, 0u);
}

TEST_F(JoystickTest, AStickHeldFromTheStartGivesOneKeyEvery26Polls) {
  struct Case {
    std::uint32_t x, y;
    std::uint8_t key;
  };
  const Case cases[] = {{10, 70, 75}, {120, 10, 73}, {70, 200, 80}, {10, 10, 71}};
  for (const Case& c : cases) {
    p_.input.JoystickCountdown = 0;
    stick_.x_reads = c.x;
    stick_.y_reads = c.y;
    p_.keys.PreviousKey = 1;
    EXPECT_EQ(PollKey(p_), c.key);
    EXPECT_EQ(p_.keys.PreviousKey, 0);
    p_.keys.PreviousKey = 1;
    for (int k = 0; k < 25; ++k) ASSERT_EQ(PollKey(p_), kNoKey) << k;
    EXPECT_EQ(p_.keys.PreviousKey, 1);
    EXPECT_EQ(PollKey(p_), c.key);
  }
  // A waiting key comes first and leaves the countdown alone.
  machine_.console.PushByte('q');
  EXPECT_EQ(PollKey(p_), 'q');
  EXPECT_EQ(p_.input.JoystickCountdown, 25);
}

class GamePortTest : public InteractionTest {
 protected:
  GamePortTest() : InteractionTest(true) {}
};

TEST_F(GamePortTest, TheMachinesStickReadsAsCursorKeysAndSpace) {
  // Held left from program start: a key at once, then one every 26th poll.
  machine_.game_port.SetStick(-1, 0);
  EXPECT_EQ(PollKey(p_), 75);
  EXPECT_EQ(p_.keys.PreviousKey, 0);
  for (int k = 0; k < 25; ++k) ASSERT_EQ(PollKey(p_), kNoKey) << k;
  EXPECT_EQ(PollKey(p_), 75);

  machine_.game_port.SetStick(1, -1);
  p_.input.JoystickCountdown = 0;
  EXPECT_EQ(WaitKey(p_), 73);
  for (int button : {0, 1}) {
    machine_.game_port.SetButton(button, true);
    p_.input.JoystickCountdown = 0;
    EXPECT_EQ(WaitKey(p_), 32) << button;
    machine_.game_port.SetButton(button, false);
  }
  machine_.game_port.SetStick(0, 0);
  p_.input.JoystickCountdown = 0;
  EXPECT_EQ(PollKey(p_), kNoKey);

  machine_.game_port.SetConnected(false);
  EXPECT_EQ(PollKey(p_), kNoKey);
  EXPECT_EQ(p_.input.JoystickAbsent, 1);
}

TEST_F(JoystickTest, ReadJoystickThresholdsAndButtons) {
  struct Case {
    std::uint32_t x, y;
    bool button;
    std::uint8_t bits;
  };
  const Case cases[] = {
      {48, 70, false, 8},   {49, 70, false, 0},   {95, 95, false, 0},
      {96, 70, false, 4},   {70, 48, false, 1},   {70, 96, false, 2},
      {10, 120, false, 10}, {70, 70, true, 0x40}, {120, 120, true, 0x46},
  };
  for (const Case& c : cases) {
    stick_.x_reads = c.x;
    stick_.y_reads = c.y;
    stick_.button = c.button;
    EXPECT_EQ(ReadJoystick(p_), c.bits) << c.x << " " << c.y << " " << c.button;
  }
  EXPECT_EQ(stick_.accesses_with_interrupts, 0);
  EXPECT_TRUE(machine_.clock.InterruptsEnabled());
}

TEST_F(JoystickTest, AButtonGivesSpaceAlsoWithADirection) {
  stick_.x_reads = 10;
  stick_.button = true;
  p_.keys.PreviousKey = 1;
  EXPECT_EQ(PollKey(p_), 32);
  EXPECT_EQ(p_.keys.PreviousKey, 1);
  // Centred and released: nothing to report.
  stick_.x_reads = 70;
  stick_.button = false;
  p_.input.JoystickCountdown = 0;
  EXPECT_EQ(PollKey(p_), kNoKey);
  EXPECT_EQ(p_.keys.PreviousKey, 1);
}

TEST_F(JoystickTest, AStickThatDoesNotAnswerIsAbsent) {
  // No stick: the axis bit is clear at the first read. Stuck: it never clears.
  for (std::uint32_t x : {0u, 100000u}) {
    stick_.x_reads = x;
    p_.input.JoystickCountdown = 0;
    EXPECT_EQ(PollKey(p_), kNoKey) << x;
    EXPECT_EQ(p_.input.JoystickAbsent, 1);
    EXPECT_EQ(ReadJoystick(p_), 0);
  }
  // The probe runs once per empty poll, each time up to 65536 reads.
  EXPECT_EQ(stick_.reads_since_write, 65536u);
  // Plugged in again, it is noticed at the next poll.
  stick_.x_reads = 10;
  ProbeJoystick(p_);
  EXPECT_EQ(p_.input.JoystickAbsent, 0);
  EXPECT_EQ(stick_.accesses_with_interrupts, 0);
  EXPECT_TRUE(machine_.clock.InterruptsEnabled());
}

TEST_F(JoystickTest, ReadSlotDigitTakesOnlyDigitsAndEsc) {
  stick_.x_reads = 10;  // held left: a joystick event at the first empty poll
  // Empty entries are polls that find no key, so the stick is read.
  host_.keys = {{}, {13}, {'a'}, {0, 72}, {}, {'7'}, {27}, {0, 48}, {'5'}};
  EXPECT_EQ(ReadSlotDigit(p_, KeyState::Prompt::kLoadSlot), '7');
  EXPECT_EQ(ReadSlotDigit(p_, KeyState::Prompt::kLoadSlot), 27);
  // The byte after an extended key's 0 is judged like any other: Alt and B gives 48.
  EXPECT_EQ(ReadSlotDigit(p_, KeyState::Prompt::kLoadSlot), '0');
  EXPECT_EQ(host_.keys.size(), 1u);
  EXPECT_GT(stick_.writes, 0);
}

}  // namespace
}  // namespace pp::text_input_testing
