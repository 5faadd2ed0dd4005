// The menu's font: the game's letters for ASCII, and a glyph of its own for every character of
// Latin-1 and Latin Extended-A; UTF-8 read one character at a time, broken bytes as U+FFFD.
#include "desktop/menu_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pp::app {
namespace {

TEST(MenuFont, DrawsEveryLatin1AndLatinExtendedACharacter) {
  for (char32_t c = 0x20; c < 0x7F; ++c) {
    EXPECT_EQ(FindMenuGlyph(c), host::FindTextGlyph(static_cast<std::uint8_t>(c)));
  }
  for (char32_t c = 0xA1; c < 0x180; ++c) {
    const host::TextGlyph* glyph = FindMenuGlyph(c);
    ASSERT_NE(glyph, nullptr) << std::hex << static_cast<int>(c);
    EXPECT_NE(*glyph, host::TextGlyph{}) << std::hex << static_cast<int>(c);
  }
  // An accented letter is not its bare letter, and no two of one letter's marks look alike.
  const std::vector<std::pair<char, std::u32string>> letters = {
      {'e', U"èéêëēĕėęě"}, {'E', U"ÈÉÊËĒĔĖĘĚ"},  {'a', U"àáâãäåāăą"},
      {'o', U"òóôõöōŏő"},  {'u', U"ùúûüũūŭůűų"}, {'c', U"çćĉċč"},
      {'n', U"ñńņňŉ"},     {'s', U"śŝşš"},       {'i', U"ìíîïĩīĭį"}};
  for (const auto& [base, marked] : letters) {
    std::vector<host::TextGlyph> seen = {*FindMenuGlyph(static_cast<char32_t>(base))};
    for (const char32_t c : marked) {
      for (const host::TextGlyph& other : seen) {
        EXPECT_NE(*FindMenuGlyph(c), other) << std::hex << static_cast<int>(c);
      }
      seen.push_back(*FindMenuGlyph(c));
    }
  }
  EXPECT_EQ(FindMenuGlyph(0x0080), nullptr);
  EXPECT_EQ(FindMenuGlyph(0x4E00), nullptr);
  EXPECT_NE(FindMenuGlyph(0x2192), nullptr);  // the key card's arrows
}

TEST(MenuFont, ReadsUtf8OneCharacterAtATime) {
  struct Case {
    std::string text;
    std::vector<char32_t> characters;
  };
  const std::vector<Case> cases = {
      {"aé€", {U'a', 0xE9, 0x20AC}},
      {"\xF0\x9F\x98\x80!", {0x1F600, U'!'}},
      {"\xC3", {0xFFFD}},  // cut short
      {"\xC3"
       "a",
       {0xFFFD, U'a'}},                                        // no continuation
      {"\xC0\x80", {0xFFFD, 0xFFFD}},                          // overlong
      {"\xE0\x80\xAF", {0xFFFD, 0xFFFD, 0xFFFD}},              // overlong
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},              // a surrogate
      {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // past U+10FFFF
      {"\x80\xBF", {0xFFFD, 0xFFFD}},
  };
  for (const Case& c : cases) {
    std::vector<char32_t> got;
    for (std::size_t at = 0; at < c.text.size();) got.push_back(NextCharacter(c.text, &at));
    EXPECT_EQ(got, c.characters) << c.text;
  }
}

}  // namespace
}  // namespace pp::app
