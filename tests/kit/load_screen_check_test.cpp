// The checker on the screen a load of another episode's saved game leaves: the episode's opening
// text with the saved state's text drawn over it, the window not cleared between them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/story_checker.h"
#include "kit/story_compiler.h"
#include "kit_tool_fixture.h"

namespace pp::kit {
namespace {

using testing::ScratchFolder;

// The lines of the findings on episode 0's text hello ("{at 19 11}Anna: Good evening,\n
// traveller.") after a load, with this opening of episode 0; with `episodes` 2 the example's
// episode is copied as episode 1, so that a game of one can be loaded in the other.
std::vector<std::string> LoadFindings(const std::string& opening, int episodes = 2) {
  ScratchFolder scratch;
  const auto src = scratch.CopyExample();
  if (episodes == 2) {
    std::filesystem::copy(src / "episode0", src / "episode1",
                          std::filesystem::copy_options::recursive);
  }
  testing::ReplaceIn(src / "common.txt", "{at 19 11}An evening in the village.", opening);
  auto compiled = CompileStory(src);
  EXPECT_TRUE(compiled) << compiled.error();
  std::vector<std::string> out;
  if (!compiled) return out;
  for (const Finding& f : CheckStory(compiled->story, compiled->names)) {
    if (f.kind == "mixed-after-load" && f.message.rfind("text hello (", 0) == 0 &&
        f.place.rfind("episode0/", 0) == 0) {
      out.push_back(f.Line());
    }
  }
  return out;
}

TEST(LoadScreenCheck, TheOpeningTextLeftBesideTheSavedStatesTextIsShown) {
  const std::vector<std::string> found = LoadFindings("{at 19 11}An evening in the village.");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0],
            "episode0/texts.txt:2:1: warning: text hello (state anna-hello), drawn over the "
            "opening text opening-0 when a saved game of another episode is loaded, leaves "
            "'illage.' of it on 1 row [mixed-after-load]\n"
            "  19 |           Anna: Good evening,illage.   |\n"
            "  20 |           traveller.                   |");
}

TEST(LoadScreenCheck, OnlyCellsThatShowCount) {
  const struct Case {
    const char* what;
    std::string opening;
    std::size_t findings;
  } cases[] = {
      {"covered cell for cell", "{at 19 11}Anna: Good evening,", 0},
      {"words on a row the state's text leaves empty", "{at 21 11}Click Anna.", 1},
      {"covered, and blanks in colour 15 past it", "{at 19 11}Anna{colour 15}            ", 0},
      // On the CGA and the Hercules card a blank in any other colour is a white cell.
      {"blanks in colour 7 past it", "{at 19 11}Anna{colour 7}                       ", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LoadFindings(c.opening).size(), c.findings);
  }
}

// A story of one episode never loads a game of another.
TEST(LoadScreenCheck, AStoryOfOneEpisodeHasNoOtherToLoadFrom) {
  EXPECT_TRUE(LoadFindings("{at 19 11}An evening in the village.", 1).empty());
}

}  // namespace
}  // namespace pp::kit
