// Text from outside as messages show it: printable ASCII and printable UTF-8 characters as they
// are, every other byte as \xNN, the same way whatever its value.
#include "command_line/printable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pp {
namespace {

TEST(PrintableTest, EscapesEveryByteOutsidePrintableTextAlike) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"plain ~text~", "plain ~text~"},
      {"a\x01z", "a\\x01z"},
      {"\x1B[2J", "\\x1B[2J"},
      {"\x7F", "\\x7F"},
      {"\xFF", "\\xFF"},
      {"a\xFF\xFE", "a\\xFF\\xFE"},
      {"\x80", "\\x80"},
      {std::string("\0", 1), "\\x00"},
      // Printable UTF-8 stays as written: é, €, an emoji.
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"\xE2\x82\xAC", "\xE2\x82\xAC"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      // C1 controls (U+009B is a terminal's CSI), overlong forms, surrogates, cut sequences.
      {"\xC2\x9B", "\\xC2\\x9B"},
      {"\xC0\xAF", "\\xC0\\xAF"},
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"\xE2\x82", "\\xE2\\x82"},
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      {"\xC3(", "\\xC3("},
      // A right-to-left override and a line separator would make the message read otherwise.
      {"a\xE2\x80\xAE"
       "b",
       "a\\xE2\\x80\\xAEb"},
      {"\xE2\x80\xA8", "\\xE2\\x80\\xA8"},
  };
  for (const Case& c : cases) EXPECT_EQ(Printable(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace pp
