// The scroll-back's lines and its view over them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/scrollback.h"

namespace pp::app {
namespace {

using Lines = std::vector<std::string>;

// These tests fill a Scrollback with Add and check lines(), or first(), the index of the line at
// the top of the view. Open takes the page height in lines and, optionally, a width in characters
// that rewraps the texts, and it puts the view at the end. The scroll calls then move the view
// from there.
TEST(ScrollbackTest, TextsBecomeLinesWithABlankLineBetween) {
  Scrollback s;
  s.Add("Marguerite: Evening!\nLooking for Tomás?");
  s.Add("[chosen] > A coffee.");
  EXPECT_EQ(s.lines(),
            (Lines{"Marguerite: Evening!", "Looking for Tomás?", "", "[chosen] > A coffee."}));
}

TEST(ScrollbackTest, AWidthJoinsATextsLinesAndWrapsThemAtWords) {
  Scrollback s;
  s.Add("Marguerite: Evening! The\nclock stopped at ten\npast four.\n\nTomás left.");
  s.Add("averyveryverylongword x");
  // Characters, not bytes: "Tomás" is five.
  s.Open(4, 24);
  EXPECT_EQ(s.lines(), (Lines{"Marguerite: Evening! The", "clock stopped at ten", "past four.", "",
                              "Tomás left.", "", "averyveryverylongword x"}));
  s.Open(4, 10);
  // A word longer than the width is kept whole: "Marguerite:" has 11 characters against a width of
  // 10, and still gets a line to itself.
  EXPECT_EQ(s.lines()[0], "Marguerite:");
  EXPECT_EQ(s.lines().back(), "x");
  EXPECT_EQ(s.lines()[s.lines().size() - 2], "averyveryverylongword");
  // Without a width, the game's own lines again.
  s.Open(4);
  EXPECT_EQ(s.lines()[1], "clock stopped at ten");
  EXPECT_EQ(s.lines().size(), 7u);
}

TEST(ScrollbackTest, TheOldestTextsFallOut) {
  Scrollback s;
  for (std::size_t i = 0; i < Scrollback::kMostTexts + 2; ++i) s.Add("text " + std::to_string(i));
  // Texts 0 and 1 are gone; each text left has one line, with a blank between neighbours, so the
  // count is twice the texts less one.
  ASSERT_EQ(s.lines().size(), 2 * Scrollback::kMostTexts - 1);
  EXPECT_EQ(s.lines().front(), "text 2");
  EXPECT_EQ(s.lines().back(), "text " + std::to_string(Scrollback::kMostTexts + 1));
}

TEST(ScrollbackTest, TheViewOpensOnTheNewestAndScrollsWithinTheLines) {
  Scrollback s;
  for (int i = 0; i < 10; ++i) s.Add("t" + std::to_string(i));  // 19 lines
  s.Open(5);
  EXPECT_EQ(s.first(), 14u);
  struct Step {
    int delta;
    std::size_t first;
  };
  // Each step starts where the last one ended: 13 - 20 stops at 0, and 3 + 100 stops at 14, which
  // is 19 lines less the page of 5.
  for (const Step step : {Step{-1, 13}, Step{-20, 0}, Step{-1, 0}, Step{3, 3}, Step{100, 14}}) {
    s.Scroll(step.delta);
    EXPECT_EQ(s.first(), step.first) << step.delta;
  }
  s.ScrollToStart();
  EXPECT_EQ(s.first(), 0u);
  s.ScrollToEnd();
  EXPECT_EQ(s.first(), 14u);
  // Fewer lines than the page: the view starts at the top and does not move.
  Scrollback few;
  few.Add("one\ntwo");
  few.Open(5);
  few.Scroll(2);
  EXPECT_EQ(few.first(), 0u);
}

}  // namespace
}  // namespace pp::app
