// The expect: tokens of a story test, read from a script; what they find is tested with the
// kit's `test` command on a story (tests/kit/story_tests_test.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless/input_script.h"

namespace pp::headless {
namespace {

using Kind = ExpectStep::Kind;

// Covers one token of each kind, with spaces and a line break both serving as separators, and a
// name holding a non-ASCII letter.
TEST(ExpectationTokens, EachKindIsReadWithWhatItNames) {
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseInputScript(
      "expect:episode:2 expect:state:anna-hello\nexpect:flag:has_key expect:noflag:asked "
      "expect:shows:Inès",
      "t.txt", &steps, &error))
      << error;
  const std::vector<ExpectStep> expected = {{Kind::kEpisode, "2"},
                                            {Kind::kState, "anna-hello"},
                                            {Kind::kFlag, "has_key"},
                                            {Kind::kNoFlag, "asked"},
                                            {Kind::kShows, "Inès"}};
  // The loop indexes expected by the size of steps, so a mismatch has to stop the test here.
  ASSERT_EQ(steps.size(), expected.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(std::get<ExpectStep>(steps[i].action), expected[i]);
  }
  EXPECT_EQ(steps[2].line, 2);
}

TEST(ExpectationTokens, BadOnesNameFileAndLine) {
  for (const char* token :
       {"expect:episode:x", "expect:episode:", "expect:episode:1234",
        "expect:state:", "expect:flag:a/b", "expect:shows:", "expect:place:x", "expect:"}) {
    SCOPED_TRACE(token);
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(ParseInputScript(std::string("Enter\n") + token, "t.txt", &steps, &error));
    // Finding the text at position 0 makes this a prefix test; the quoted token that follows is
    // not compared.
    EXPECT_EQ(error.rfind("t.txt:2: expect: takes episode:N, state:NAME, flag:NAME, noflag:NAME "
                          "or shows:WORD: '",
                          0),
              0u)
        << error;
  }
}

}  // namespace
}  // namespace pp::headless
