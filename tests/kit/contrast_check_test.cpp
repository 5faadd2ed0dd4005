// Contrast per adapter on a story of three episodes whose corner picture carries lettering in
// colour 8 on black and a white button with a black tick under the confirm zone; each case
// changes one adapter's colour file for the set of one episode.
#include <gtest/gtest.h>

#include <functional>

#include "format/story_numbers.h"
#include "kit/contrast_check.h"
#include "kit/story_checker.h"
#include "kit/story_folder.h"
#include "kit/story_names.h"

namespace pp::kit {
namespace {

constexpr int kInk = 8;
constexpr int kButton = 15;
// Episode 1 is played in colour set 0, episodes 0 and 2 in set 1.
constexpr int kLamplightSet = 0;

Picture Corner() {
  Picture c = SolidPicture(40, 56, 0);
  const auto put = [&c](int x, int y, std::uint8_t colour) {
    c.pixels[static_cast<std::size_t>(y) * c.width() + x] = colour;
  };
  // Letters' strokes: bars one pixel wide, seven high, at 88 on.
  for (int k = 0; k < 6; ++k) {
    for (int y = 46; y < 53; ++y) put(88 + 4 * k, y, kInk);
  }
  // The button: a white face with a black tick, under the confirm zone.
  for (int y = 41; y < 55; ++y) {
    for (int x = 273; x < 311; ++x) put(x, y, kButton);
  }
  for (int y = 46; y < 50; ++y) put(290, y, 0);
  return c;
}

StoryFolder Story() {
  StoryFolder story = MinimalStory(3);
  for (EpisodeFiles& files : story.episodes) {
    files.presentation[2] = Corner();
    files.world.zones[kCommandConfirmChoice - 1] = ZoneRecord{272, 184, 311, 199, {}, 0};
  }
  return story;
}

std::string All(const std::vector<Finding>& findings) {
  std::string out;
  for (const Finding& f : findings) out += f.Line() + "\n";
  return out;
}

TEST(ContrastCheck, FindsWhatVanishesOnOneAdapterAtItsColourEntry) {
  const struct Case {
    const char* what;
    char letter;
    int colour;
    ColourPair pair;
    std::string finding;  // the whole report
  } cases[] = {
      {"as the engine shows it, nothing vanishes", 'C', kInk, {8, 8}, ""},
      {"lettering gone on CGA only, by lamplight",
       'C',
       kInk,
       {0, 0},
       "colours.toml:21:9: warning: on CGA colours 8 and 0 both show as black, so the lettering "
       "and lines the corner picture draws in colour 8 on colour 0 vanish (episode 1; first at "
       "(88, 190)) [low-contrast]\n"},
      {"lettering dotted on Hercules only",
       'H',
       kInk,
       {0, 15},
       "colours.toml:21:9: warning: on Hercules colour 8 shows as a checkerboard, so the lettering "
       "and lines the corner picture draws in colour 8 on colour 0 break into dots (episode 1; "
       "first at (88, 190)): give it [0, 0] (black) or [8, 8] (white) there [low-contrast]\n"},
      // Colours 7 and below are dark on the two-colour adapters, as black is.
      {"a button no one can see on CGA",
       'C',
       kButton,
       {7, 7},
       "colours.toml:21:9: error: on CGA the button of zone confirm cannot be seen: every colour "
       "the corner picture draws it in shows as black, as does what is around it (episode 1; "
       "first at (272, 184))\n"},
      {"a checkered button on Hercules",
       'H',
       kButton,
       {0, 8},
       "colours.toml:21:9: warning: on Hercules the button of zone confirm is drawn on a "
       "checkerboard (colour 15 shows as one), which breaks up its face and label (episode 1; "
       "first at (272, 184)): give it [0, 0] (black) or [8, 8] (white) there [low-contrast]\n"},
      // The Tandy shows a pair's first colour alone.
      {"the Tandy's first colour",
       'T',
       kInk,
       {0, 8},
       "colours.toml:21:9: warning: on Tandy colours 8 and 0 both show as colour 0, so the "
       "lettering and lines the corner picture draws in colour 8 on colour 0 vanish (episode 1; "
       "first at (88, 190)) [low-contrast]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoryFolder story = Story();
    story.colour_files[c.letter].tables[kLamplightSet][c.colour] = c.pair;
    StoryNames names = DefaultNames(story);
    names.colour_places[c.letter][static_cast<std::size_t>(kLamplightSet * 16 + c.colour)] =
        "colours.toml:21:9";
    std::vector<Finding> findings;
    CheckContrast(story, names, findings);
    EXPECT_EQ(All(findings), c.finding);
  }
}

// A background whose shapes the EGA shows apart and CGA and Hercules in one colour; the
// checker reports it, and story.toml may accept it by name. A data folder's place is the file.
TEST(ContrastCheck, APictureWhoseShapesRunTogetherIsAWarningOnEachTwoColourAdapter) {
  StoryFolder story = MinimalStory(1);
  Picture bg = SolidPicture(40, 144, 1);
  for (int y = 48; y < 144; ++y) {
    for (int x = 0; x < 320; ++x) bg.pixels[static_cast<std::size_t>(y) * 320 + x] = 2;
  }
  story.episodes[0].presentation[1] = bg;
  for (const char letter : {'C', 'H'}) {
    for (auto& table : story.colour_files[letter].tables) table[1] = table[2] = {0, 0};
  }
  StoryNames names = DefaultNames(story);
  EXPECT_NE(All(CheckStory(story, names))
                .find("C: warning: on CGA 100% of the edges between the shapes of the background "
                      "of episode 0 vanish (colours 1 and 2 show like the colours beside them) "
                      "[picture-contrast]"),
            std::string::npos);
  std::vector<Finding> findings;
  CheckContrast(story, names, findings);
  ASSERT_EQ(findings.size(), 2u) << All(findings);
  EXPECT_EQ(findings[0].place, "C");
  EXPECT_EQ(findings[1].place, "H");
  names.accepted_warnings.push_back({"picture-contrast", "story.toml:3:11"});
  EXPECT_EQ(All(CheckStory(story, names)).find("picture-contrast"), std::string::npos);
}

}  // namespace
}  // namespace pp::kit
