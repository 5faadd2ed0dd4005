// The checker on how texts sit in the window, each fault at the source line that causes it and
// with the rows as the window shows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/story_checker.h"
#include "kit/story_compiler.h"
#include "kit/text_layout.h"
#include "kit_tool_fixture.h"

namespace pp::kit {
namespace {

using testing::AppendText;
using testing::ScratchFolder;

// The findings of the example with these texts added to episode 0's (its file has 17 lines).
std::vector<Finding> FindingsWith(const std::string& texts, const std::string& common = "") {
  ScratchFolder scratch;
  const auto src = scratch.CopyExample();
  AppendText(src / "episode0/texts.txt", texts);
  if (!common.empty()) {
    const std::string file = testing::ReadText(src / "common.txt");
    testing::WriteText(src / "common.txt", common + file.substr(file.find("=== opening-1")));
  }
  auto compiled = CompileStory(src);
  EXPECT_TRUE(compiled) << compiled.error();
  if (!compiled) return {};
  return CheckStory(compiled->story, compiled->names);
}

// The one finding whose message starts so; its whole line.
std::string Only(const std::vector<Finding>& findings, const std::string& start) {
  std::string found;
  int count = 0;
  for (const Finding& f : findings) {
    if (f.message.rfind(start, 0) == 0) {
      found = f.Line();
      ++count;
    }
  }
  EXPECT_EQ(count, 1) << start;
  return found;
}

TEST(TextChecks, EachFaultNamesItsLineAndShowsTheRows) {
  const struct Case {
    const char* what;
    std::string texts;
    std::string start;
    std::string line;  // the whole finding
  } cases[] = {
      {"too wide", "=== wide\n{at 20 11}short\n{at 21 30}a line that is too long\n",
       "text wide runs past column 39",
       "episode0/texts.txt:20:1: warning: text wide runs past column 39 and goes on at column 0 "
       "of row 22 [text-layout]\n"
       "  20 |           short                        |\n"
       "  21 |                              a line tha|\n"
       "  22 |t is too long                           |"},
      {"past row 24", "=== deep\n{at 23 11}one\ntwo\nthree\n", "text deep runs past row 24",
       "episode0/texts.txt:21:1: warning: text deep runs past row 24: 5 characters are cut "
       "[text-layout]\n"
       "  23 |           one                          |\n"
       "  24 |           two                          |\n"
       "  25 |           three                        | not shown"},
      {"over the portrait", "=== low\n{at 18 11}fine\n{at 20 3}x\n", "text low draws at row 20",
       "episode0/texts.txt:20:1: warning: text low draws at row 20, column 3, outside the "
       "columns 10 to 38 that are cleared between texts (over the portrait) [text-layout]\n"
       "  18 |           fine                         |\n"
       "  19 |                                        |\n"
       "  20 |   x                                    |"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Only(FindingsWith(c.texts), c.start), c.line);
  }
}

// A dialogue draws its choice over the state's text: a choice placed on a row of that text hides
// what it covers, which only the finding says.
TEST(TextChecks, AChoiceDrawnOverItsStatesTextNamesWhatItHides) {
  const auto choice_findings = [](bool moved) {
    ScratchFolder scratch;
    const auto src = scratch.CopyExample();
    if (moved) {
      testing::ReplaceIn(src / "episode0/texts.txt", "{at 22 11}{colour 14}> What",
                         "{at 20 15}{colour 14}> What");
    }
    auto compiled = CompileStory(src);
    EXPECT_TRUE(compiled) << compiled.error();
    std::vector<Finding> out;
    if (!compiled) return out;
    for (const Finding& f : CheckStory(compiled->story, compiled->names)) {
      if (f.message.find(" is drawn over text ") != std::string::npos) out.push_back(f);
    }
    return out;
  };
  EXPECT_TRUE(choice_findings(false).empty());
  EXPECT_EQ(Only(choice_findings(true), "state anna-hello: choice 1"),
            "episode0/texts.txt:6:1: warning: state anna-hello: choice 1 (text ask-lamp) is drawn "
            "over text hello from row 20, column 15, hiding 'eller.' [choice-over-text]\n"
            "  19 |           Anna: Good evening,          |\n"
            "  20 |           trav> What is that lamp?     |");
}

TEST(TextChecks, AShorterTextLeavesTheTailOfALongerOneOutsideTheClearedCells) {
  // Row 24 is never cleared: after "harbour..." a text of "harbour" there leaves "..".
  const auto findings =
      FindingsWith("=== long-title\n{at 24 11}harbour...\n=== short-title\n{at 24 11}harbour\n");
  EXPECT_EQ(Only(findings, "text short-title, drawn after text long-title"),
            "episode0/texts.txt:21:1: warning: text short-title, drawn after text long-title, "
            "leaves '...' of it on row 24 [text-layout]\n"
            "  24 |           harbour...                   |");
  // The longer one drawn after the shorter covers it: nothing to say of it.
  for (const Finding& f : findings) {
    EXPECT_EQ(f.message.find("text long-title, drawn after"), std::string::npos) << f.Line();
  }
}

TEST(TextChecks, CommonTextsAreCheckedToo) {
  const auto findings =
      FindingsWith("", "The common texts.\n=== opening-0\n{at 19 30}An evening in the village.\n");
  EXPECT_EQ(Only(findings, "text opening-0 runs past column 39").substr(0, 30),
            "common.txt:3:1: warning: text ");
}

TEST(TextLayout, TheCursorRulesOfTheRenderer) {
  // A position, a new line back at the line's start, a wrap that keeps row 24, and the bytes
  // after a colour code's parameter.
  const Text text = {31, 64 + 24, 65 + 38, 'a', 'b', 'c', 13, 'd', 27, 13, 'e'};
  const TextLayout layout = LayOutText(text);
  ASSERT_EQ(layout.drawn.size(), 3u);
  EXPECT_EQ(layout.drawn[0].column, 38);
  EXPECT_EQ(layout.drawn[1].column, 39);
  EXPECT_EQ(layout.drawn[2].row, 24);  // 'c' wrapped to column 0 of the same last row
  EXPECT_EQ(layout.drawn[2].column, 0);
  EXPECT_EQ(layout.wrapped, std::vector<std::size_t>{5});
  // The new line goes to row 25: 'd' and 'e' are cut, the 13 after 27 being its parameter.
  ASSERT_EQ(layout.cut.size(), 2u);
  EXPECT_EQ(layout.cut[0].code, 'd');
  EXPECT_EQ(layout.cut[1].code, 'e');
}

}  // namespace
}  // namespace pp::kit
