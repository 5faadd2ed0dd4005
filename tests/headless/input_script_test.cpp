/*
 * Checks the parser that turns script text into a list of steps, each holding an action and the
 * line it came from. Good scripts are compared action by action through the Actions helper, with
 * Char and Ext building the expected keys. Bad ones must fail with an exact message that starts
 * with the file name and line, and must leave no steps behind.
 */
#include "headless/input_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pp::headless {
namespace {

std::vector<StepAction> Actions(const std::string& text) {
  std::vector<ScriptStep> steps;
  std::string error;
  // This has to be EXPECT, since gtest's ASSERT macros return without a value and do not compile
  // in a function that returns one. After a failure the caller still compares whatever steps there
  // are.
  EXPECT_TRUE(ParseInputScript(text, "t", &steps, &error)) << text << ": " << error;
  std::vector<StepAction> actions;
  for (const ScriptStep& s : steps) actions.push_back(s.action);
  return actions;
}

// The std::string count constructor repeats a single char only; this repeats longer pieces, such
// as a four-character escape or a two-byte UTF-8 letter. A count of 0 gives an empty string.
std::string Repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

KeyStep Char(std::uint8_t c) {
  return {c, false};
}
// The flag is what tells an extended key from a plain one with the same number: Left is Ext(75),
// while byte:75 is Char(75).
KeyStep Ext(std::uint8_t scan) {
  return {scan, true};
}

TEST(InputScriptTest, TokensBecomeSteps) {
  struct Case {
    std::string text;
    std::vector<StepAction> expected;
  };
  // Several rows pin down how tokens are split. A star followed by a number repeats what stands
  // before it, so "**2" is the star key twice, while a lone star is just that key. A double slash
  // starts a comment even when it touches a token, so "Enter// shut" still gives Enter, while a
  // single slash is a key. Stick steps hold the horizontal direction first, with left and up
  // negative, and point and click differ only in the last field of PointStep.
  const Case cases[] = {
      {"Enter Space Esc Tab Backspace", {Char(13), Char(32), Char(27), Char(9), Char(8)}},
      {"Up Down Left Right Home End PgUp PgDn Ins Del",
       {Ext(72), Ext(80), Ext(75), Ext(77), Ext(71), Ext(79), Ext(73), Ext(81), Ext(82), Ext(83)}},
      {"F1 F2 F10 enter", {Ext(59), Ext(60), Ext(68), Char(13)}},
      {"Alt+Q Alt+p Alt+B Alt+M", {Ext(16), Ext(25), Ext(48), Ext(50)}},
      {"a Y 7 / *", {Char('a'), Char('Y'), Char('7'), Char('/'), Char('*')}},
      {"byte:0 byte:255 byte:75", {Char(0), Char(255), Char(75)}},
      {"Down*3 **2 Alt+X*2", {Ext(80), Ext(80), Ext(80), Char('*'), Char('*'), Ext(45), Ext(45)}},
      {"wait:250 wait:0", {WaitStep{250}, WaitStep{0}}},
      {"snap:title snap:ep-1_a.b", {SnapStep{"title"}, SnapStep{"ep-1_a.b"}}},
      {"joy:centre joy:upleft joy:downright joy:left",
       {StickStep{0, 0}, StickStep{-1, -1}, StickStep{1, 1}, StickStep{-1, 0}}},
      {"joy:press joy:release", {ButtonStep{true}, ButtonStep{false}}},
      {"point:12,20 click:1,38 click:0,0 point:24,39",
       {PointStep{12, 20, false}, PointStep{1, 38, true}, PointStep{0, 0, true},
        PointStep{24, 39, false}}},
      {"zone:talk zone:next-person zone:old_clock2 choose:1 choose:3",
       {ZoneStep{"talk"}, ZoneStep{"next-person"}, ZoneStep{"old_clock2"}, ChooseStep{1},
        ChooseStep{3}}},
      {"// only a comment\n  Enter// shut\n\tEsc  // Enter\r\n", {Char(13), Char(27)}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Actions(c.text), c.expected) << c.text;
}

TEST(InputScriptTest, StepsKnowTheirLines) {
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseInputScript("Enter\n\n// x\nUp*2 snap:a", "t", &steps, &error));
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].line, 1);
  EXPECT_EQ(steps[1].line, 4);
  EXPECT_EQ(steps[3].line, 4);
}

TEST(InputScriptTest, BadTokensNameFileAndLine) {
  struct Case {
    std::string text;
    std::string error;
  };
  // The messages are compared whole, so a change of wording in the parser must be made here too.
  // "Enter*0" has a number for its count and gets the range message, but "Enter*x" has none and is
  // an unknown token. Shortened tokens keep at most 77 bytes before the three dots: "wait:" plus
  // 72 nines is 77, and "a" plus 38 two-byte letters is 77. Escapes are not split either, so 19 of
  // them make 76 bytes, as a twentieth would reach 80 before the dots.
  const Case cases[] = {
      {"Enter\nEntr", "demo.txt:2: unknown token 'Entr'"},
      {"F11", "demo.txt:1: unknown token 'F11'"},
      {"\n\nAlt+1", "demo.txt:3: Alt+ takes a letter A to Z: 'Alt+1'"},
      {"byte:256", "demo.txt:1: byte: takes a number 0 to 255: 'byte:256'"},
      {"byte:-1", "demo.txt:1: byte: takes a number 0 to 255: 'byte:-1'"},
      {"wait:ten", "demo.txt:1: wait: takes milliseconds 0 to 3600000: 'wait:ten'"},
      {"snap:../x",
       "demo.txt:1: snap: takes a plain file name of letters, digits, '_', '-' "
       "and '.': 'snap:../x'"},
      {"snap:",
       "demo.txt:1: snap: takes a plain file name of letters, digits, '_', '-' and "
       "'.': 'snap:'"},
      {"joy:sideways",
       "demo.txt:1: joy: takes centre, up, down, left, right, upleft, upright, "
       "downleft, downright, press or release: 'joy:sideways'"},
      {"click:25,1",
       "demo.txt:1: click: takes ROW,COL with a row 0 to 24 and a column 0 to 39: 'click:25,1'"},
      {"point:3,40",
       "demo.txt:1: point: takes ROW,COL with a row 0 to 24 and a column 0 to 39: 'point:3,40'"},
      {"point:3",
       "demo.txt:1: point: takes ROW,COL with a row 0 to 24 and a column 0 to 39: 'point:3'"},
      {"click:-1,2",
       "demo.txt:1: click: takes ROW,COL with a row 0 to 24 and a column 0 to 39: 'click:-1,2'"},
      {"click:1,2,3",
       "demo.txt:1: click: takes ROW,COL with a row 0 to 24 and a column 0 to 39: 'click:1,2,3'"},
      {"zone:",
       "demo.txt:1: zone: takes a zone's role or object name (letters, digits, '-', '_'): "
       "'zone:'"},
      {"zone:a/b",
       "demo.txt:1: zone: takes a zone's role or object name (letters, digits, '-', "
       "'_'): 'zone:a/b'"},
      {"choose:0", "demo.txt:1: choose: takes a choice 1 to 3: 'choose:0'"},
      {"choose:4", "demo.txt:1: choose: takes a choice 1 to 3: 'choose:4'"},
      {"choose:two", "demo.txt:1: choose: takes a choice 1 to 3: 'choose:two'"},
      {"Enter*0", "demo.txt:1: a repeat takes a count 1 to 100000: 'Enter*0'"},
      {"Enter*x", "demo.txt:1: unknown token 'Enter*x'"},
      {"ab", "demo.txt:1: unknown token 'ab'"},
      {"\xC3\xA9", "demo.txt:1: unknown token '\xC3\xA9'"},
      // Any count that is a number is a count out of range, signed or too large to hold.
      {"Enter*-1", "demo.txt:1: a repeat takes a count 1 to 100000: 'Enter*-1'"},
      {"Enter*4000000000", "demo.txt:1: a repeat takes a count 1 to 100000: 'Enter*4000000000'"},
      {"Enter*99999999999999999999",
       "demo.txt:1: a repeat takes a count 1 to 100000: 'Enter*99999999999999999999'"},
      // Every byte outside printable text escaped alike.
      {"\xFF", "demo.txt:1: unknown token '\\xFF'"},
      {"a\x01", "demo.txt:1: unknown token 'a\\x01'"},
      // A long token is shown to 80 characters, cut between characters.
      {std::string(5000, 'q'), "demo.txt:1: unknown token '" + std::string(77, 'q') + "...'"},
      {std::string(30, '\x01'), "demo.txt:1: unknown token '" + Repeated("\\x01", 19) + "...'"},
      {"a" + Repeated("\xC3\xA9", 100),
       "demo.txt:1: unknown token 'a" + Repeated("\xC3\xA9", 38) + "...'"},
      {"wait:" + std::string(100, '9'),
       "demo.txt:1: wait: takes milliseconds 0 to 3600000: 'wait:" + std::string(72, '9') + "...'"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(ParseInputScript("Esc " + c.text, "demo.txt", &steps, &error)) << c.text;
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(steps.empty());
  }
}

}  // namespace
}  // namespace pp::headless
