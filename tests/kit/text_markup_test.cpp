// The text source: markup, UTF-8 to the font's codes, and the way back.
#include <gtest/gtest.h>

#include <vector>

#include "kit/text_markup.h"

namespace pp::kit {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(TextMarkup, ParsesNamedTextsWithMarkupAndAccents) {
  const auto texts = ParseTextSource(
      "comment before the first text\n"
      "=== first\n"
      "{at 19 11}Caf\xC3\xA9 {colour 14}\xC3\x9F!\r\n"
      "second line\n"
      "\n"
      "\n"
      "=== second\n"
      "{code 94}{nl}\xCE\xB1\n",
      "texts.txt");
  ASSERT_TRUE(texts) << texts.error();
  ASSERT_EQ(texts->size(), 2u);
  EXPECT_EQ((*texts)[0].name, "first");
  EXPECT_EQ((*texts)[0].line, 2);
  // Trailing empty lines are dropped; the line break inside is a 13; é is 131, ß 230.
  EXPECT_EQ((*texts)[0].bytes, (Bytes{31, 83,  76,  'C', 'a', 'f', 131, ' ', 27,  126, 230, '!',
                                      13, 's', 'e', 'c', 'o', 'n', 'd', ' ', 'l', 'i', 'n', 'e'}));
  EXPECT_EQ((*texts)[1].bytes, (Bytes{94, 13, 229}));
}

TEST(TextMarkup, ErrorsNameFileAndLine) {
  const struct {
    const char* source;
    const char* message;
  } cases[] = {
      {"=== a\nok\nbad ^ here\n", "t.txt:3:5: error: the font has no glyph for '^' (U+005E)"},
      {"=== a\n\xE2\x82\xAC\n",
       "t.txt:2:1: error: the font has no glyph for '\xE2\x82\xAC' (U+20AC)"},
      {"=== a\n{at 25 0}\n", "t.txt:2:1: error: {at 25 0}: rows are 0 to 24"},
      {"=== a\n{colour 16}\n", "t.txt:2:1: error: {colour 16}: colours are 0 to 15"},
      {"=== a\n{code 127}\n", "t.txt:2:1: error: {code 127}: a code is 0 to 255, except 127"},
      {"=== a\n{bold}\n", "t.txt:2:1: error: unknown markup {bold}"},
      {"=== a\n{at 1 2\n", "t.txt:2:1: error: markup '{' without its '}'"},
      {"=== a\n=== a\n", "t.txt:2: text 'a' is already named on line 1"},
      {"=== two words\n", "t.txt:1: a text name is letters"},
  };
  for (const auto& c : cases) {
    const auto texts = ParseTextSource(c.source, "t.txt");
    ASSERT_FALSE(texts) << c.source;
    EXPECT_EQ(texts.error().rfind(c.message, 0), 0u) << texts.error();
  }
  // Every line's fault in one run, each at its column in characters.
  const auto two = ParseTextSource("=== a\n\xC3\xA9t\xC3\xA9 ^\n=== b\n{x}\n", "t.txt");
  ASSERT_FALSE(two);
  EXPECT_EQ(two.error(),
            "t.txt:2:5: error: the font has no glyph for '^' (U+005E)\n"
            "t.txt:4:1: error: unknown markup {x} (known: {at R C}, {colour N}, {nl}, {code N})");
}

TEST(TextMarkup, EveryTextReadsBackToItsBytes) {
  // Codes without a readable form: parameters outside the ranges, a code cut off at the end,
  // glyphless and second codes of a letter, a line that would read as a header, new lines at
  // the start and at the end.
  const std::vector<Bytes> texts = {
      {13, 'a', 13, 13},
      {27, 57, 'x', 27, 112, 31, 64, 65, 31, 90, 65, 'y'},
      {'=', '=', '=', 'z', 13, '=', '=', '=', 13, 143, 144, 131, 0, 255, 123, 230},
      {31, 70},
      {},
  };
  std::vector<std::string> names{"t1", "t2", "t3", "t4", "t5"};
  const std::string source = WriteTextSource("preamble", names, texts);
  const auto back = ParseTextSource(source, "t.txt");
  ASSERT_TRUE(back) << back.error() << "\n" << source;
  ASSERT_EQ(back->size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ((*back)[i].bytes, texts[i]) << names[i] << ":\n" << TextMarkup(texts[i]);
    EXPECT_EQ((*back)[i].name, names[i]);
  }
}

TEST(TextMarkup, FontCoverage) {
  EXPECT_TRUE(FontHasGlyph(' '));
  EXPECT_TRUE(FontHasGlyph(']'));
  EXPECT_TRUE(FontHasGlyph(196));
  EXPECT_TRUE(FontHasGlyph(230));
  for (int code : {31, 94, 95, 96, 123, 126, 127, 145, 197, 228, 231}) {
    EXPECT_FALSE(FontHasGlyph(static_cast<std::uint8_t>(code))) << code;
  }
  // ù has three codes; the source form takes the first.
  EXPECT_EQ(FontCodeOf(U'ù'), 136);
  EXPECT_EQ(FontCodeOf(U'\u0169'), 188);
  EXPECT_FALSE(FontCodeOf(U'{'));
}

}  // namespace
}  // namespace pp::kit
