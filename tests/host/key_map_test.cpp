/*
 * Checks the host's keyboard mapping in three steps: key presses with modifiers through MapKey,
 * typed characters through MapText, and the timing of repeats for a held key. Both mapping calls
 * return an optional DosKey, where an empty result means there is nothing to deliver. Letter scan
 * codes are checked against MapKey's Alt results, so the two lookups cannot drift apart.
 */
#include "host/key_map.h"

#include <gtest/gtest.h>

#include <optional>

namespace pp::host {
namespace {

constexpr KeyModifiers kNone{};
constexpr KeyModifiers kShift{.shift = true};
constexpr KeyModifiers kCtrl{.ctrl = true};
constexpr KeyModifiers kAlt{.alt = true};

struct KeyCase {
  Key key;
  KeyModifiers mods;
  std::optional<DosKey> expected;
};

// A key with an ordinary character code; the scan code stays 0.
constexpr DosKey C(std::uint8_t code) {
  return {code, 0};
}
// An extended key: the character byte is 0 and the scan code tells which key it was.
constexpr DosKey X(std::uint8_t scan) {
  return {0, scan};
}

TEST(KeyMapTest, KeysGiveDosBytes) {
  // Function keys count up from a base set by the modifier: 59 plain, 84 with Shift, 94 with Ctrl,
  // 104 with Alt. Ctrl+F10 is therefore 94 + 9 = 103 and Alt+F3 is 104 + 2 = 106. A plain letter
  // gives nothing here because its character comes through MapText.
  const KeyCase cases[] = {
      {Key::kEnter, kNone, C(13)},
      {Key::kKeypadEnter, kNone, C(13)},
      {Key::kEscape, kNone, C(27)},
      {Key::kSpace, kNone, C(32)},
      {Key::kTab, kNone, C(9)},
      {Key::kTab, kShift, X(15)},
      {Key::kBackspace, kNone, C(8)},
      {Key::kHome, kNone, X(71)},
      {Key::kUp, kNone, X(72)},
      {Key::kPageUp, kNone, X(73)},
      {Key::kLeft, kNone, X(75)},
      {Key::kRight, kNone, X(77)},
      {Key::kEnd, kNone, X(79)},
      {Key::kDown, kNone, X(80)},
      {Key::kPageDown, kNone, X(81)},
      {Key::kInsert, kNone, X(82)},
      {Key::kDelete, kNone, X(83)},
      {Key::kKeypad7, kNone, X(71)},
      {Key::kKeypad8, kNone, X(72)},
      {Key::kKeypad9, kNone, X(73)},
      {Key::kKeypad4, kNone, X(75)},
      {Key::kKeypad6, kNone, X(77)},
      {Key::kKeypad1, kNone, X(79)},
      {Key::kKeypad2, kNone, X(80)},
      {Key::kKeypad3, kNone, X(81)},
      {Key::kKeypad0, kNone, X(82)},
      {Key::kKeypadPeriod, kNone, X(83)},
      {Key::kKeypad5, kNone, std::nullopt},
      {Key::kLeft, kCtrl, X(115)},
      {Key::kHome, kCtrl, X(119)},
      {Key::kF1, kNone, X(59)},
      {Key::kF2, kNone, X(60)},
      {Key::kF10, kNone, X(68)},
      {Key::kF1, kShift, X(84)},
      {Key::kF10, kCtrl, X(103)},
      {Key::kF3, kAlt, X(106)},
      {Key::kQ, kAlt, X(16)},
      {Key::kP, kAlt, X(25)},
      {Key::kA, kAlt, X(30)},
      {Key::kL, kAlt, X(38)},
      {Key::kZ, kAlt, X(44)},
      {Key::kM, kAlt, X(50)},
      {Key::kB, kAlt, X(48)},
      {Key::kX, kAlt, X(45)},
      {Key::kC, kCtrl, C(3)},
      {Key::kZ, kCtrl, C(26)},
      {Key::kA, kNone, std::nullopt},
      {Key::kEnter, kAlt, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(MapKey({c.key, c.mods}), c.expected) << "key " << static_cast<int>(c.key);
  }
}

TEST(KeyMapTest, TextAndLetterScanCodes) {
  EXPECT_EQ(MapText(U'a'), C('a'));
  EXPECT_EQ(MapText(U'Y'), C('Y'));
  EXPECT_EQ(MapText(U'7'), C('7'));
  EXPECT_EQ(MapText(U' '), C(' '));
  EXPECT_EQ(MapText(U'~'), C('~'));
  // Enter already gives 13 through MapKey, so the text route must leave it out.
  EXPECT_EQ(MapText(U'\r'), std::nullopt);
  EXPECT_EQ(MapText(0x7F), std::nullopt);
  EXPECT_EQ(MapText(U'é'), std::nullopt);
  // Every letter, both cases, agrees with the Alt combination of its key.
  for (int i = 0; i < 26; ++i) {
    // Relies on kA to kZ being consecutive and in alphabetical order in Key.
    const auto key = static_cast<Key>(static_cast<int>(Key::kA) + i);
    const std::uint8_t scan = MapKey({key, kAlt})->scan_code;
    EXPECT_EQ(LetterScanCode(static_cast<char>('A' + i)), scan);
    EXPECT_EQ(LetterScanCode(static_cast<char>('a' + i)), scan);
  }
  EXPECT_EQ(LetterScanCode('1'), 0);
}

TEST(KeyMapTest, TypematicRepeatsAfterDelayAtPcRate) {
  Typematic t;
  EXPECT_EQ(t.RepeatsDue(1'000'000), 0);  // not held
  t.Press(1000);
  EXPECT_EQ(t.RepeatsDue(1000 + platform::MillisecondsToCycles(499)), 0);
  // Repeats are handed over once: the one taken here is not counted again by the next call, which
  // returns 10 rather than 11.
  EXPECT_EQ(t.RepeatsDue(1000 + platform::MillisecondsToCycles(501)), 1);
  // One second after the delay: the first repeat and 10 more at 10.9 a second.
  EXPECT_EQ(t.RepeatsDue(1000 + platform::MillisecondsToCycles(1501)), 10);
  t.Release();
  EXPECT_EQ(t.RepeatsDue(1000 + platform::MillisecondsToCycles(5000)), 0);
}

}  // namespace
}  // namespace pp::host
