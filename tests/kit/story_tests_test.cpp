// panelplay-kit test: a story's scripts played, each reported; a failed expectation named by
// file and line.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "kit_tool_fixture.h"

namespace pp::kit {
namespace {

using testing::KitRun;
using testing::RunKit;
using testing::ScratchFolder;
using testing::WriteText;
namespace fs = std::filesystem;

// Past the title page and the page after it, Anna met and asked about her lamp.
constexpr const char* kToTheLamp = "Space wait:300 a wait:300\nzone:meet\nzone:talk\nchoose:1\n";

// Runs the tool twice over one copy of the story: first with a script whose expectations all hold,
// then with five failing ones added. The passing script checks the state before its first move as
// well as after its last, so it shows that expectations are judged at their place in the script.
TEST(StoryTests, HeldExpectationsPassAndAFailedOneIsNamedByFileAndLine) {
  ScratchFolder scratch;
  const fs::path src = scratch.CopyExample();
  fs::create_directories(src / "tests");
  WriteText(src / "tests/lamp.txt",
            std::string("expect:episode:0 expect:noflag:asked\n") + kToTheLamp +
                "expect:flag:asked expect:state:anna-bye expect:shows:grandmother\n");
  // This run has to come before the failing files are written, as it counts 1 of 1.
  const KitRun passing = RunKit("test '" + src.string() + "'");
  EXPECT_EQ(passing.status, 0) << passing.output;
  EXPECT_NE(passing.output.find("tests/lamp.txt: passed\n1 of 1 tests passed\n"), std::string::npos)
      << passing.output;

  // Each kind of expectation failing, in a file of its own: line 5 follows the moves.
  const struct {
    // Name of the script in the tests folder, without its extension.
    const char* file;
    const char* expect;
    // The start of the report after "file:line: ". The case for the word 'dawn' stops inside the
    // quoted screen text, because only this much is compared.
    const char* message;
  } failing[] = {
      {"a", "expect:episode:1", "expected episode 1: found episode 0"},
      {"b", "expect:state:anna-hello", "expected state anna-hello: found state anna-bye"},
      {"c", "expect:noflag:asked", "expected flag asked clear: found it set"},
      {"d", "expect:flag:lamp-seen", "expected flag lamp-seen set: found no flag of that name"},
      {"e", "expect:shows:dawn", "expected the word 'dawn' on screen: found \"Anna: It was my"},
  };
  for (const auto& f : failing) {
    WriteText(src / "tests" / (std::string(f.file) + ".txt"),
              std::string(kToTheLamp) + f.expect + "\n");
  }
  // Six scripts now lie in the folder: lamp.txt and the five above. The tool must go on after a
  // failure, since every one of them is looked for in this single output.
  const KitRun run = RunKit("test '" + src.string() + "'");
  EXPECT_EQ(run.status, 1) << run.output;
  for (const auto& f : failing) {
    SCOPED_TRACE(f.file);
    const std::string name = std::string("tests/") + f.file + ".txt";
    // For file "a" this looks for "tests/a.txt: failed (status 1)", then an indented line starting
    // "tests/a.txt:5: expected episode 1".
    EXPECT_NE(run.output.find(name + ": failed (status 1)\n  " + name + ":5: " + f.message),
              std::string::npos)
        << run.output;
  }
  EXPECT_NE(run.output.find("tests/lamp.txt: passed"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("1 of 6 tests passed"), std::string::npos) << run.output;
}

// A choice the screen does not offer fails the script by its line, rather than clicking a cell
// that means something else.
TEST(StoryTests, AChooseStepWithNoSuchChoiceOnScreenFails) {
  ScratchFolder scratch;
  const fs::path src = scratch.CopyExample();
  fs::create_directories(src / "tests");
  WriteText(src / "tests/title.txt", "choose:1\n");
  WriteText(src / "tests/third.txt", "Space wait:300 a wait:300\nzone:meet\nzone:talk\nchoose:3\n");
  const KitRun run = RunKit("test '" + src.string() + "'");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("tests/title.txt: failed (status 1)\n  tests/title.txt:1: choose:1: no "
                            "dialogue is on screen"),
            std::string::npos)
      << run.output;
  EXPECT_NE(
      run.output.find("tests/third.txt: failed (status 1)\n  tests/third.txt:4: choose:3: the "
                      "dialogue on screen offers 2 choices"),
      std::string::npos)
      << run.output;
}

// A zone's name mistyped in a script is answered with the name meant.
TEST(StoryTests, AMistypedZoneNameIsAnsweredWithTheNearOne) {
  ScratchFolder scratch;
  const fs::path src = scratch.CopyExample();
  fs::create_directories(src / "tests");
  WriteText(src / "tests/meat.txt", "Space wait:300 a wait:300\nzone:meat\n");
  const KitRun run = RunKit("test '" + src.string() + "'");
  EXPECT_EQ(run.status, 1) << run.output;
  // The name is reported by line number within the script. The text compared stops where the list
  // of zones begins, so zones can be added to the example without changing this test.
  EXPECT_NE(
      run.output.find("line 2: no zone 'meat' in episode 0 (did you mean 'meet'?) (its zones: "),
      std::string::npos)
      << run.output;
}

// A state's or flag's name mistyped in an expectation is answered with the name meant.
TEST(StoryTests, MistypedExpectedNamesAreAnsweredWithTheNearOnes) {
  ScratchFolder scratch;
  const fs::path src = scratch.CopyExample();
  fs::create_directories(src / "tests");
  // Each name is one letter off a real one. The noflag case matters most: a flag that does not
  // exist could pass for a clear one, so a misspelt name would make the expectation hold without
  // testing anything. It has to fail instead.
  const struct {
    const char* file;
    const char* expect;
    const char* message;
  } cases[] = {
      {"flag", "expect:flag:askd",
       "expected flag askd set: found no flag of that name in episode 0 (did you mean 'asked'?)"},
      {"noflag", "expect:noflag:askedd",
       "expected flag askedd clear: found no flag of that name in episode 0 (did you mean "
       "'asked'?)"},
      {"state", "expect:state:anna-by",
       "expected state anna-by: found state anna-bye; episode 0 has no state of that name (did "
       "you mean 'anna-bye'?)"},
  };
  for (const auto& c : cases) {
    WriteText(src / "tests" / (std::string(c.file) + ".txt"),
              std::string(kToTheLamp) + c.expect + "\n");
  }
  const KitRun run = RunKit("test '" + src.string() + "'");
  EXPECT_EQ(run.status, 1) << run.output;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string name = std::string("tests/") + c.file + ".txt";
    EXPECT_NE(run.output.find(name + ":5: " + c.message), std::string::npos) << run.output;
  }
}

// A story with no scripts gives status 1, not a pass of 0 out of 0. The example is used here
// without a copy because nothing is written to it; the tests above add their scripts to a copy,
// which keeps the example free of them.
TEST(StoryTests, AStoryWithoutTestsFails) {
  const KitRun run = RunKit("test '" + testing::ExampleSource().string() + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("holds no test"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace pp::kit
