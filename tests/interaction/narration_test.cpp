// The texts told to the host beside the screen: lines as the screen broke them, markup out, the
// place they were shown at.
#include <gtest/gtest.h>

#include "interaction/narration.h"
#include "interaction/pointer.h"
#include "interaction/text.h"
#include "interaction_fixture.h"
#include "support/narration_log.h"

namespace pp::text_input_testing {
namespace {

// These tests draw marked-up texts and move the pointer with a recording host attached, then
// compare what the host was told with what was drawn. The markup is taken out and the lines follow
// the breaks on the screen. A text reaches the log when its rendering ends or, inside an open
// place, when that place is closed, while a pointer move is logged at once.
class NarrationTest : public InteractionTest {
 protected:
  NarrationTest() { machine_.SetHost(&log_); }
  testing::NarrationLog log_;
};

using Lines = std::vector<std::string>;

TEST_F(NarrationTest, EachTextIsToldInTheLinesItWasDrawnIn) {
  struct Case {
    const char* name;
    Bytes text;
    Lines lines;  // none: nothing is told
    CellPosition at;
  };
  // A position code is 31, then the row plus 64 and the column plus 65, so 31, 84, 75 means row
  // 20, column 10. After 'a' there, 31, 84, 78 jumps from column 11 to 13, which gives the two
  // spaces in "a  b". The 127 right after a 27 is that code's parameter and does not end the text.
  const std::vector<Case> cases = {
      {"position code and new lines",
       {31, 84, 75, 'H', 'i', 13, 'x', 13, 'y', 127},
       {"Hi", "x", "y"},
       {20, 10}},
      {"a run past the last column breaks where the screen does",
       {31, 86, 103, 'a', 'b', 'c', 127},
       {"ab", "c"},
       {22, 38}},
      {"colour codes and their parameters are left out",
       {31, 84, 75, 'A', 27, 127, 'B', 127},
       {"AB"},
       {20, 10}},
      {"a position code further along the row leaves spaces",
       {31, 84, 75, 'a', 31, 84, 78, 'b', 127},
       {"a  b"},
       {20, 10}},
      {"a position code back along the row starts a line",
       {31, 84, 75, 'a', 'b', 31, 84, 75, 'c', 127},
       {"ab", "c"},
       {20, 10}},
      {"spaces at the ends of a row are dropped",
       {31, 84, 75, ' ', ' ', 'x', ' ', 13, 'y', 127},
       {"x", "y"},
       {20, 10}},
      {"the font's own codes stay codes",
       {31, 84, 75, 'c', 'a', 'f', 131, 127},
       {"caf\x83"},
       {20, 10}},
      {"nothing but spaces tells nothing", {31, 84, 75, ' ', ' ', 127}, {}, {}},
      {"cells off the grid are not drawn and not told", {31, 120, 75, 'x', 127}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One log serves all the cases, so it must be empty here for the count of one below to hold.
    log_.texts.clear();
    PlaceText(0, c.text);
    RenderText(p_, 0);
    if (c.lines.empty()) {
      EXPECT_TRUE(log_.texts.empty());
      continue;
    }
    ASSERT_EQ(log_.texts.size(), 1u);
    EXPECT_EQ(log_.texts[0].place, platform::TextPlace::kTextWindow);
    EXPECT_EQ(log_.texts[0].lines, c.lines);
    // The place is that of the first cell drawn, even a dropped space: with two leading spaces the
    // 'x' stands in column 12, yet column 10 is told.
    EXPECT_EQ(log_.texts[0].at.row, c.at.row);
    EXPECT_EQ(log_.texts[0].at.column, c.at.column);
  }
}

TEST_F(NarrationTest, AnOpenPlaceHoldsForTheTextsInsideItWhichAreToldAsOne) {
  // The second text begins at offset 5, just behind the first one's 127.
  PlaceText(0, {31, 84, 75, 'A', 127, 31, 85, 75, 'B', 127});
  BeginNarration(p_, platform::TextPlace::kPrompt);
  RenderText(p_, 0);
  SetTextCursor(p_, 0, 12);
  PrintString(p_, "Yes?");
  RenderText(p_, 5);
  EXPECT_TRUE(log_.texts.empty());
  EndNarration(p_);
  ASSERT_EQ(log_.texts.size(), 1u);
  EXPECT_EQ(log_.texts[0].place, platform::TextPlace::kPrompt);
  // Lines come in the order they were drawn, not by row: "Yes?" is on row 0 but stays between rows
  // 20 and 21.
  EXPECT_EQ(log_.texts[0].lines, (Lines{"A", "Yes?", "B"}));
  // What is drawn is what it was without anyone told.
  EXPECT_EQ(Drawn(), "AYes?B");
}

TEST_F(NarrationTest, WithoutAHostNothingIsGatheredAndTheDrawingIsTheSame) {
  PlaceText(0, {31, 84, 75, 'H', 'i', 127});
  machine_.SetHost(nullptr);
  RenderText(p_, 0);
  // Checked before the host returns, since lines gathered now would otherwise be told with the
  // next text.
  EXPECT_TRUE(p_.narration.text.lines.empty());
  machine_.SetHost(&log_);
  RenderText(p_, 0);
  ASSERT_EQ(log_.texts.size(), 1u);
  EXPECT_EQ(Drawn(), "HiHi");
}

TEST_F(NarrationTest, AHostIsToldOnlyTheKindsOfWordsItTakes) {
  PlaceText(0, {31, 84, 75, 'H', 'i', 127});
  p_.text.StartupPhase = 0;
  ResetPointer(p_);
  log_.takes_texts = false;
  log_.takes_pointer = false;
  RenderText(p_, 0);
  MovePointerTo(p_, 7, 12);
  EXPECT_TRUE(p_.narration.text.lines.empty());
  EXPECT_TRUE(log_.texts.empty());
  EXPECT_TRUE(log_.pointer.empty());
  log_.takes_pointer = true;
  RenderText(p_, 0);
  // A different cell from the first move, because a move to the pointer's own cell tells nothing.
  MovePointerTo(p_, 8, 12);
  EXPECT_TRUE(log_.texts.empty());
  EXPECT_EQ(log_.pointer.size(), 1u);
  log_.takes_texts = true;
  RenderText(p_, 0);
  EXPECT_EQ(log_.texts.size(), 1u);
  EXPECT_EQ(Drawn(), "HiHiHi");
}

TEST_F(NarrationTest, APointingDeviceMoveIsToldAtOnceAndOnlyWhenThePointerMoved) {
  p_.text.StartupPhase = 0;
  ResetPointer(p_);
  MovePointerTo(p_, 7, 12);
  // The repeat adds no entry, so the clamped move is entry 1.
  MovePointerTo(p_, 7, 12);
  MovePointerTo(p_, 30, 50);  // clamped to row 23, column 38
  ASSERT_EQ(log_.pointer.size(), 2u);
  EXPECT_EQ(log_.pointer[0].cell.row, 7);
  EXPECT_EQ(log_.pointer[0].cell.column, 12);
  EXPECT_EQ(log_.pointer[1].cell.row, 23);
  EXPECT_EQ(log_.pointer[1].cell.column, 38);
  // No world is loaded, so no zone is under it.
  EXPECT_EQ(log_.pointer[1].zone, -1);
}

}  // namespace
}  // namespace pp::text_input_testing
