// The checker on the worked example with one planted fault each.
#include <gtest/gtest.h>

#include <functional>

#include "format/text_file.h"
#include "kit/picture.h"
#include "kit/story_checker.h"
#include "kit/story_compiler.h"
#include "kit_tool_fixture.h"

namespace pp::kit {
namespace {

using testing::ExampleSource;

// Compiled once; each case changes its own copy.
const CompiledStory& Example() {
  // The static is filled by the lambda on the first call and shared by the tests after that, so
  // the sources are compiled once per run. It is const because a change made by one case would
  // leak into the next.
  static const CompiledStory example = [] {
    auto compiled = CompileStory(ExampleSource());
    EXPECT_TRUE(compiled) << compiled.error();
    return std::move(compiled.value());
  }();
  return example;
}

// One finding per line, each ended by a newline. The expected strings of the next test are in this
// same form, and it also serves as the message when a test fails.
std::string All(const std::vector<Finding>& findings) {
  std::string out;
  for (const Finding& f : findings) out += f.Line() + "\n";
  return out;
}

TEST(StoryChecker, TheExampleHasNoErrors) {
  const CompiledStory example = Example();
  // The list can be empty only because the example's story.toml says last_episode = 0; without
  // that line the checker warns that the story stops early, as the first case of the next test
  // shows.
  const auto findings = CheckStory(example.story, example.names);
  EXPECT_TRUE(findings.empty()) << All(findings);
}

// story.toml's word on the warnings: `last_episode` for a story that ends early, held to the
// episodes there are, and `accept` by name, each name checked.
TEST(StoryChecker, AcknowledgedWarningsAreHeldToAndLeftOut) {
  // The columns in the expected places point at the value and not at the key: "last_episode = " is
  // 15 characters, so its number is at column 16, and "accept = [" is 10, so the first name's
  // quote is at column 11.
  const struct Case {
    const char* what;
    const char* replacement;  // of the example's "last_episode = 0"
    std::string findings;     // or, when the story does not compile, its error
  } cases[] = {
      {"not said", "",
       "episode0/episode.toml: warning: the story stops after episode 0: without episode 1's files "
       "the game just ends there (only episode 6 ends a story with its final picture) "
       "[short-story]\n"},
      {"said wrong", "last_episode = 3",
       "story.toml:4:16: error: last_episode = 3, but the story's last episode is 0 (episode1/ is "
       "missing)\n"},
      {"accepted by name", "accept = [\"unused-text\", \"short-story\"]", ""},
      {"a misspelt name", "accept = [\"short-stroy\"]",
       "story.toml:4:11: error: there is no warning named 'short-stroy' (did you mean "
       "'short-story'?)"},
      {"out of range", "last_episode = 9",
       "story.toml:4:16: error: 'last_episode' is a whole number from 0 to 6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ScratchFolder scratch;
    const std::filesystem::path src = scratch.CopyExample();
    testing::ReplaceIn(src / "story.toml", "last_episode = 0", c.replacement);
    auto compiled = CompileStory(src);
    if (!compiled) {
      // A story that does not compile has no findings to list, so the compiler's error is compared
      // instead, and only by its beginning. For a story that compiles, the whole list must match.
      EXPECT_EQ(compiled.error().rfind(c.findings, 0), 0u) << compiled.error();
      continue;
    }
    EXPECT_EQ(All(CheckStory(compiled->story, compiled->names)), c.findings);
  }
}

TEST(StoryChecker, FindsEachPlantedFault) {
  // The closing colon demands that a line number follows the file name. Cases that spell out the
  // path without it accept a place with or without a line.
  const std::string toml = "episode0/episode.toml:";
  const struct Case {
    const char* what;
    std::function<void(CompiledStory&)> plant;
    // True when the finding must be an error, false when it must be a warning. A fault found with
    // the wrong severity counts as not found.
    bool error;
    std::string place;
    const char* message;
  } cases[] = {
      {"state no person reaches",
       [](CompiledStory& s) { s.story.episodes[0].world.states[3].metText = 1; }, false,
       "episode0/episode.toml", "state state3: no person ever reaches it"},
      {"choice that never holds",
       [](CompiledStory& s) { s.story.episodes[0].world.states[0].choiceConditions[0][2] = 7; },
       true, toml,
       "state anna-hello: the conditions of choice 1 can never hold: flag flag7 is never set"},
      {"state conditions that never hold",
       [](CompiledStory& s) { s.story.episodes[0].world.states[2].conditions[0] = 23; }, true, toml,
       "state anna-bye: its conditions can never hold: flag flag23 is never set"},
      {"flag set, never tested",
       [](CompiledStory& s) { s.story.episodes[0].world.states[0].effects[0] = 8; }, false,
       "episode0/episode.toml", "flag flag8 is set but never tested"},
      {"text never shown",
       [](CompiledStory& s) { s.story.episodes[0].world.states[2].metText = 0; }, false,
       "episode0/texts.txt:", "text bye is never shown"},
      {"picture never shown",
       [](CompiledStory& s) {
         // The lamp, picture 2, is used twice: shown by state anna-lamp and drawn by the object in
         // zone 7. Both uses have to go before it counts as unused, so the object is given picture
         // 1 instead.
         s.story.episodes[0].world.states[1].metPicture = 0;
         s.story.episodes[0].world.zones[7].zoneItems[0] = 1;
       },
       false, toml, "picture lamp is never shown"},
      {"text past the window's right edge",
       [](CompiledStory& s) {
         // The window's columns 10 to 38 hold 29 characters, so 20 more on the end of a line push
         // it over the edge, and the message names the first column outside, 39.
         Text& hello = s.story.episodes[0].texts[0];
         hello.insert(hello.end(), 20, 'x');
       },
       false, "episode0/texts.txt:",
       "text hello draws at row 20, column 39, outside the columns 10 to 38"},
      {"text out of range",
       [](CompiledStory& s) { s.story.episodes[0].world.states[0].metText = 40; }, true, toml,
       "state anna-hello: its text names text 40, but the episode has 6"},
      {"picture out of range",
       [](CompiledStory& s) { s.story.episodes[0].world.states[1].metPicture = 9; }, true, toml,
       "state anna-lamp: its picture names picture 9, which the game bank does not hold"},
      {"person out of range",
       [](CompiledStory& s) {
         // Indexes count from 0 and messages from 1, so [1][1] is the second update of what the
         // message calls choice 2. Person 25 is past the 20 an episode can have.
         s.story.episodes[0].world.states[0].choiceUpdatesMet[1][1] = {25, 1};
       },
       true, toml, "state anna-hello: choice 2 updates person 25"},
      {"picture off the screen",
       [](CompiledStory& s) { s.story.episodes[0].world.states[1].metX = 300; }, true, toml,
       "lamp (32 x 32) does not fit on the screen at (300, 40)"},
      {"zone off the screen",
       [](CompiledStory& s) { s.story.episodes[0].world.zones[4].zoneRight = 400; }, true,
       "episode0/episode.toml", "zone talk lies off the screen"},
      {"zone hidden behind an earlier one",
       [](CompiledStory& s) {
         // The talk zone is stretched from the left of zone 0 to the right of zone 1 at the height
         // of zone 0. Neither zone covers it alone, so the checker has to add up the earlier
         // zones, and the message names both.
         auto& zones = s.story.episodes[0].world.zones;
         zones[4].zoneLeft = zones[0].zoneLeft;
         zones[4].zoneRight = zones[1].zoneRight;
         zones[4].zoneTop = zones[0].zoneTop;
         zones[4].zoneBottom = zones[0].zoneBottom;
       },
       true, "episode0/episode.toml", "zone talk is hidden behind previous-choice, next-choice"},
      {"zone no pointer reaches",
       [](CompiledStory& s) { s.story.episodes[0].world.zones[5] = {1, 1, 2, 2, {}, 0}; }, true,
       "episode0/episode.toml", "zone confirm: no pointer position reaches it"},
      {"a talk that goes round until its conditions fail",
       [](CompiledStory& s) {
         // Step 1 of person 1 is this very state, so both choices lead back to it. The added
         // condition can stop holding, which leaves a way out and makes this a warning; the next
         // case has no such way out and is an error.
         auto& hello = s.story.episodes[0].world.states[0];
         hello.choiceUpdatesMet[0][0] = {1, 1};
         hello.choiceUpdatesMet[1][0] = {1, 1};
         hello.conditions[0] = 15;  // looked:lamp
       },
       false, "episode0/episode.toml",
       "state anna-hello: no choice moves its person on, so the talk goes round it for ever"},
      {"a talk that can never be left",
       [](CompiledStory& s) {
         // The first choice returns to anna-hello and the second goes to anna-lamp, step 2, whose
         // new choice leads back to step 1. The lamp's condition is cleared as well, because a
         // condition that may fail would be a way out of the circle.
         auto& hello = s.story.episodes[0].world.states[0];
         hello.choiceUpdatesMet[0][0] = {1, 1};
         hello.choiceUpdatesMet[1][0] = {1, 2};
         auto& lamp = s.story.episodes[0].world.states[1];
         lamp.conditions[0] = 0;
         lamp.choiceTexts[0] = 3;
         lamp.choiceUpdatesMet[0][0] = {1, 1};
       },
       true, toml, "state anna-hello: the talk can never be left: every choice leads to a state"},
      {"an object's picture not in the bank",
       [](CompiledStory& s) { s.story.episodes[0].world.zones[7].zoneItems[0] = 40; }, true, toml,
       "object lamp shows picture 40, which the game bank does not hold"},
      {"a starting step past the state table",
       [](CompiledStory& s) { s.story.episodes[0].world.persons[0].step = 120; }, true, toml,
       "person anna: starting step 120 leads to state 119, past the state table"},
      {"a picture number with no animation",
       [](CompiledStory& s) { s.story.episodes[0].world.states[1].metPicture = 60; }, true, toml,
       "state anna-lamp: its picture 60 names animation animation60, which has no frames"},
      {"an animation of too many frames",
       [](CompiledStory& s) { s.story.episodes[0].world.animations[2].frameCount = 7; }, true,
       "episode0/episode.toml", "animation animation52 has 7 frames; at most 5"},
      {"a portrait past its place",
       [](CompiledStory& s) { s.story.episodes[0].pictures[1] = SolidPicture(12, 48, 14); }, false,
       toml,
       "the portrait of person anna (96 x 48, drawn at x 8 to 103) covers zone previous-choice"},
      {"text in colour 0",
       [](CompiledStory& s) {
         // The colour code is followed by the base with nothing added, which selects colour 0.
         Text& hello = s.story.episodes[0].texts[0];
         hello.insert(hello.begin() + 3, {kTextColourCode, kColourCodeBase});
       },
       false, "episode0/texts.txt:",
       "text hello draws in colour 0, the window's background, where it cannot be seen"},
      {"no way to a step of 99",
       [](CompiledStory& s) {
         // The choice of anna-bye goes to step 99 whether its conditions hold or not, so both
         // updates must be changed; either one left at 99 would still end the episode.
         auto& bye = s.story.episodes[0].world.states[2];
         bye.choiceUpdatesMet[0][0].step = 3;
         bye.choiceUpdatesFailed[0][0].step = 0;
       },
       true, "episode0/episode.toml", "episode 0 has no way to step \"end\""},
      {"no final picture in episode 6",
       [](CompiledStory& s) {
         // Episode 6 needs a story of seven episodes, so the whole story is replaced. The names
         // must be replaced with it, since the example's describe other tables, and the default
         // ones give a data file, str6.dat, as the place.
         s.story = MinimalStory(7);
         s.names = DefaultNames(s.story);
       },
       true, "str6.dat", "episode 6 never shows the final picture (13 at (0, 0))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case works on a fresh copy, so the planted faults do not add up.
    CompiledStory story = Example();
    c.plant(story);
    const auto findings = CheckStory(story.story, story.names);
    // One matching finding is enough, because a planted change can have side effects that the
    // checker reports too. Severity, beginning of the place and part of the message must all agree
    // in the same finding.
    const bool found = std::any_of(findings.begin(), findings.end(), [&](const Finding& f) {
      return f.error == c.error && f.place.rfind(c.place, 0) == 0 &&
             f.message.find(c.message) != std::string::npos;
    });
    EXPECT_TRUE(found) << All(findings);
  }
}

}  // namespace
}  // namespace pp::kit
