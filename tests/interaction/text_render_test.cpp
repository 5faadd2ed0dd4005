// The markup renderer and ShowText, against a recording driver.
#include <gtest/gtest.h>

#include "interaction/text.h"
#include "interaction_fixture.h"

namespace pp::text_input_testing {
namespace {

using RenderTest = InteractionTest;

TEST_F(RenderTest, PositionCodeNewLinesAndRunPastTheLastColumn) {
  // "Hi" at row 20, column 10; two new lines; then a run from column 38 over the edge.
  PlaceText(0, {31, 84, 75, 'H', 'i', 13, 'x', 13, 'y', 31, 86, 103, 'a', 'b', 'c', 127});
  RenderText(p_, 0);
  ASSERT_EQ(Drawn(), "Hixyabc");
  const std::vector<std::pair<int, int>> cells = {{20, 10}, {20, 11}, {21, 10}, {22, 10},
                                                  {22, 38}, {22, 39}, {23, 0}};
  for (std::size_t k = 0; k < cells.size(); ++k) {
    EXPECT_EQ(calls_[k].cursor.row, cells[k].first) << k;
    EXPECT_EQ(calls_[k].cursor.column, cells[k].second) << k;
  }
  // The run past column 39 went on at column 0, and TextLineStart kept the position code's cell.
  EXPECT_EQ(p_.text.TextLineStart.row, 22);
  EXPECT_EQ(p_.text.TextLineStart.column, 38);
}

TEST_F(RenderTest, NewLineWithoutPositionCodeStepsFromThePreviousLineStart) {
  PlaceText(0, {31, 84, 75, 'H', 127, 13, 'q', 127});
  RenderText(p_, 0);
  p_.text.TextCursor = {3, 30};  // wherever the cursor was left, the line start counts
  RenderText(p_, 5);
  ASSERT_EQ(Drawn(), "Hq");
  EXPECT_EQ(calls_[1].cursor.row, 21);
  EXPECT_EQ(calls_[1].cursor.column, 10);
}

TEST_F(RenderTest, ColourCodes) {
  struct Case {
    std::uint8_t parameter;
    std::uint8_t colour;
  };
  // 127 is a parameter, not the end; 57 and 116 are mapped colours 1 and 4.
  const Case cases[] = {{127, 15}, {112, 0}, {57, 15}, {68, 12}, {116, 12}, {62, 6}};
  for (const Case& c : cases) {
    calls_.clear();
    p_.text.TextColour = 7;
    PlaceText(0, {27, c.parameter, 'A', 127});
    RenderText(p_, 0);
    ASSERT_EQ(Drawn(), "A") << int{c.parameter};
    EXPECT_EQ(calls_[0].colour, c.colour) << int{c.parameter};
    EXPECT_EQ(p_.text.TextColour, c.colour);
  }
}

TEST_F(RenderTest, ParameterBytesAreNeverMarkup) {
  // A 13 and a 127 as the position's row and column neither start a line nor end the text.
  PlaceText(0, {31, 84, 75, 31, 13, 127, 'A', 31, 85, 76, 'B', 127});
  RenderText(p_, 0);
  ASSERT_EQ(Drawn(), "B");
  EXPECT_EQ(calls_[0].cursor.row, 21);
  EXPECT_EQ(calls_[0].cursor.column, 11);
}

TEST_F(RenderTest, BytesWithoutMeaningAreContained) {
  // A colour index past the map keeps the colour; codes with no glyph draw a blank cell.
  p_.text.TextColour = 14;
  PlaceText(0, {31, 64, 65, 27, 100, 5, 240, '!', 127});
  RenderText(p_, 0);
  ASSERT_EQ(Ops(), "CCC");
  EXPECT_EQ(calls_[0].glyph, 0);
  EXPECT_EQ(calls_[1].glyph, 0);
  EXPECT_EQ(calls_[2].glyph, '!' - 32);
  EXPECT_EQ(calls_[2].colour, 14);

  // A position off the 40 x 25 grid draws nothing until a position on it.
  calls_.clear();
  PlaceText(0,
            {31, 64 + 25, 65, 'x', 31, 64, 65 + 40, 'y', 31, 64 + 24, 65 + 39, 'z', 13, 'w', 127});
  RenderText(p_, 0);
  ASSERT_EQ(Drawn(), "z");
  EXPECT_EQ(calls_[0].cursor.row, 24);
  EXPECT_EQ(calls_[0].cursor.column, 39);
}

TEST_F(RenderTest, TextRunningIntoTheEndOfTheStoreStopsThere) {
  // No end marker before the end of the block; then a position code cut short by it.
  PlaceText(7996, {'a', 'b', 'c', 'd'});
  RenderText(p_, 7996);
  EXPECT_EQ(Drawn(), "abcd");
  calls_.clear();
  PlaceText(7995, {'e', 31, 64, 65, 27});
  RenderText(p_, 7995);
  PlaceText(7997, {'f', 31, 70});
  RenderText(p_, 7997);
  EXPECT_EQ(Drawn(), "ef");
  RenderText(p_, 9000);
  EXPECT_EQ(Drawn(), "ef");
}

TEST_F(RenderTest, PointerIsTakenOffAroundTheWholeTextOnlyOutsideReplayAndStartUp) {
  PlaceText(0, {31, 84, 75, 'H', 'i', 127});
  p_.input.PointerCursor = {4, 6};
  struct Case {
    std::uint8_t startup, replay, visible;
    const char* ops;
  };
  const Case cases[] = {
      {0, 0, 1, "ECCSD"},
      // Shown after every text, also where it was hidden; a hidden pointer is not erased again.
      {0, 0, 0, "CCSD"},
      {1, 0, 1, "CC"},
      {0, 1, 1, "CC"},
  };
  for (const Case& c : cases) {
    calls_.clear();
    p_.text.StartupPhase = c.startup;
    p_.replay.ReplayRunning = c.replay;
    p_.input.PointerVisible = c.visible;
    RenderText(p_, 0);
    EXPECT_EQ(Ops(), c.ops) << c.startup << c.replay << c.visible;
    EXPECT_EQ(p_.input.PointerVisible, c.startup || c.replay ? c.visible : 1);
  }
}

class ShowTextTest : public InteractionTest {
 protected:
  ShowTextTest() {
    // Texts 10, 11 and 12, each one letter at its own cell.
    PlaceText(100, {31, 80, 70, 'J', 127, 31, 81, 70, 'K', 127, 27, 116, 31, 82, 70, 'L', 127});
    p_.text.TextIndex[9] = 100;
    p_.text.TextIndex[10] = 105;
    p_.text.TextIndex[11] = 110;
    p_.text.TextIndex[12] = 117;  // behind the last text: names none
    p_.text.TextIndex[122] = 100;
    p_.text.StartupPhase = 1;
  }
};

TEST_F(ShowTextTest, SlotDialogDecidesAboutTextsZeroAndEleven) {
  struct Case {
    std::uint8_t slot_dialog;
    std::uint16_t n;
    const char* drawn;
  };
  const Case cases[] = {{0, 11, ""},  {1, 11, "K"}, {1, 0, ""},   {0, 0, ""},
                        {0, 10, "J"}, {1, 12, "L"}, {0, 123, "J"}};
  for (const Case& c : cases) {
    calls_.clear();
    p_.text.SlotDialogActive = c.slot_dialog;
    ShowText(p_, c.n);
    EXPECT_EQ(Drawn(), c.drawn) << int{c.slot_dialog} << " " << c.n;
  }
}

TEST_F(ShowTextTest, EachTextStartsInColourFifteen) {
  p_.text.TextColour = 2;
  ShowText(p_, 10);
  ShowText(p_, 12);
  ShowText(p_, 10);
  ASSERT_EQ(Drawn(), "JLJ");
  EXPECT_EQ(calls_[0].colour, 15);
  EXPECT_EQ(calls_[1].colour, 12);
  EXPECT_EQ(calls_[2].colour, 15);
}

TEST_F(ShowTextTest, NumbersWithoutATextDrawNothing) {
  // 13 is the entry behind the last text; 124 and 65535 are past the table.
  for (std::uint16_t n : {13, 124, 0xFFFF}) ShowText(p_, n);
  EXPECT_EQ(Ops(), "");
}

TEST_F(InteractionTest, SettersAndPrintString) {
  struct Case {
    std::uint16_t requested;
    std::uint8_t colour;
  };
  const Case cases[] = {{0, 0},   {1, 15},  {2, 2},   {3, 15}, {4, 12},  {5, 5},
                        {6, 6},   {7, 7},   {8, 8},   {9, 15}, {10, 10}, {11, 11},
                        {12, 12}, {13, 13}, {14, 14}, {15, 15}};
  for (const Case& c : cases) {
    SetTextColour(p_, c.requested);
    EXPECT_EQ(p_.text.TextColour, c.colour) << c.requested;
  }
  SetTextColour(p_, 2);
  SetTextColour(p_, 16);
  EXPECT_EQ(p_.text.TextColour, 2);

  p_.text.TextLineStart = {2, 3};
  SetTextCursor(p_, 9, 37);
  EXPECT_EQ(p_.text.TextLineStart.row, 2);
  SetTextColour(p_, 4);
  PrintString(p_,
              "a\x7F\x0D"
              "b|");
  // No markup: the end and new-line bytes are characters, drawn blank.
  ASSERT_EQ(Ops(), "CCCCC");
  EXPECT_EQ(calls_[0].glyph, 'a' - 32);
  EXPECT_EQ(calls_[1].glyph, 127 - 32);
  EXPECT_EQ(calls_[2].glyph, 0);
  EXPECT_EQ(calls_[4].cursor.row, 10);
  EXPECT_EQ(calls_[4].cursor.column, 1);
  EXPECT_EQ(calls_[4].colour, 12);

  NewLine(p_);
  EXPECT_EQ(p_.text.TextCursor.row, 3);
  EXPECT_EQ(p_.text.TextCursor.column, 3);
}

}  // namespace
}  // namespace pp::text_input_testing
