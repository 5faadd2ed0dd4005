#include "words/translate.h"

#include <gtest/gtest.h>

namespace pp {
namespace {

TEST(Translate, FillsNumberedArgumentsInAnyOrder) {
  struct Case {
    const char* text;
    const char* want;
  };
  const Case cases[] = {
      {"Saved in slot {1}", "Saved in slot 3"},
      {"{2} before {1}", "Tuesday before 3"},
      {"{1}{1}", "33"},
      {"{{1}} is literal", "{1}} is literal"},
      {"{3} has no argument", "{3} has no argument"},
      {"{x} and { and {", "{x} and { and {"},
      {"{0} is not an argument", "{0} is not an argument"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FillArguments(c.text, {"3", "Tuesday"}), c.want) << c.text;
  }
}

TEST(Translate, PluralPicksTheFormByCount) {
  EXPECT_EQ(TrPlural("{n} answer", "{n} answers", 1), "1 answer");
  EXPECT_EQ(TrPlural("{n} answer", "{n} answers", 0), "0 answers");
  EXPECT_EQ(TrPlural("{n} file in {1}", "{n} files in {1}", 12, {"saves"}), "12 files in saves");
}

}  // namespace
}  // namespace pp
