// The adapter catalogue's look-ups and the texts the command lines and settings show from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/adapters.h"

namespace pp {
namespace {

TEST(AdapterCatalogueTest, LettersFindTheirEntryAndNothingElseDoes) {
  for (const AdapterInfo& adapter : kAdapters) {
    ASSERT_NE(FindAdapter(adapter.letter), nullptr) << adapter.name;
    EXPECT_EQ(FindAdapter(adapter.letter), &adapter);
    EXPECT_EQ(&AdapterOf(adapter.kind), &adapter);
  }
  // Upper case only, as the engine's entry reads its first word; the empty word is '\0'.
  for (char letter : {'e', 'h', '\0', 'X', ' '}) EXPECT_EQ(FindAdapter(letter), nullptr) << letter;
  EXPECT_EQ(DefaultAdapter().kind, AdapterKind::kEga);
}

TEST(AdapterCatalogueTest, TextsListEveryLetterInOrder) {
  EXPECT_EQ(JoinAdapterLetters(", ", " or "), "E, C, A, T or H");
  EXPECT_EQ(JoinAdapterLetters("|", "|"), "E|C|A|T|H");
  EXPECT_EQ(JoinAdapterLetters(", ", ", ", "\""), "\"E\", \"C\", \"A\", \"T\", \"H\"");
  EXPECT_EQ(JoinAdapterLetters(", ", ", ", "", true),
            "E (EGA), C (CGA), A (Amstrad PC1512), T (Tandy), H (Hercules)");
  EXPECT_EQ(AdapterLetters(), (std::vector<std::string>{"E", "C", "A", "T", "H"}));
}

}  // namespace
}  // namespace pp
