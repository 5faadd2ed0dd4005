#include "kit/text_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pp::kit {
namespace {

using Bytes = std::vector<std::uint8_t>;

Text Words(const std::string& s) {
  return Text(s.begin(), s.end());
}

TEST(TextFile, WritesTextsEndedBy127AndReadsThemBack) {
  Text first = {31, 84, 75, 'H', 'i', 13, 27, 116, 'x'};
  const std::vector<Text> texts = {first, {}, Words("LAST")};
  auto file = WriteTextFile(TextFileKind::kEpisode, texts);
  ASSERT_TRUE(file) << file.error();
  Bytes expected(5, 0);
  expected.insert(expected.end(), first.begin(), first.end());
  expected.insert(expected.end(), {127, 127, 'L', 'A', 'S', 'T', 127});
  EXPECT_EQ(*file, expected);

  auto back = ReadTextFile(TextFileKind::kEpisode, *file);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->texts, texts);
  EXPECT_TRUE(back->trailing.empty());
}

TEST(TextFile, ReaderSplitsAtEvery127WithinTheLimitAndKeepsTheRest) {
  Bytes file = {1, 2, 3, 4, 5, 'a', 127, 'b', 'c'};
  auto read = ReadTextFile(TextFileKind::kCommon, file);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->header, (std::array<std::uint8_t, 5>{1, 2, 3, 4, 5}));
  EXPECT_EQ(read->texts, std::vector<Text>{Text{'a'}});
  EXPECT_EQ(read->trailing, (Bytes{'b', 'c'}));

  // The common file is read up to 2000 bytes behind its header: an end byte past them is lost.
  Bytes long_file(5 + 2000, 'z');
  long_file.push_back(127);
  read = ReadTextFile(TextFileKind::kCommon, long_file);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->texts.empty());
  EXPECT_EQ(read->trailing.size(), 2000u);

  EXPECT_FALSE(ReadTextFile(TextFileKind::kEpisode, Bytes{0, 0, 0, 0}));
  Bytes too_many(5, 0);
  too_many.insert(too_many.end(), 12, 127);
  EXPECT_FALSE(ReadTextFile(TextFileKind::kCommon, too_many));
  EXPECT_TRUE(ReadTextFile(TextFileKind::kEpisode, too_many));
}

TEST(TextFile, WriterRefusesTextsTheLoaderWouldSplitWrongly) {
  const std::vector<Text> broken[] = {
      {{27, 127, 'a'}},   // a 127 as a parameter still counts as an end for the index
      {{'a', 27}},        // the colour parameter would be the end byte
      {{'a', 31, 80}},    // the position lacks its column
      {Text(2000, 'a')},  // 2001 bytes with its end byte
      std::vector<Text>(12, Words("x")),
  };
  for (const auto& texts : broken) EXPECT_FALSE(WriteTextFile(TextFileKind::kCommon, texts));
  EXPECT_TRUE(WriteTextFile(TextFileKind::kCommon, std::vector<Text>{Text(1999, 'a')}));
  EXPECT_TRUE(WriteTextFile(TextFileKind::kEpisode, std::vector<Text>(111, Words("x"))));
  EXPECT_FALSE(WriteTextFile(TextFileKind::kEpisode, std::vector<Text>(112, Words("x"))));
}

TEST(TextMarkup, CodesAndChecks) {
  EXPECT_EQ(PositionMarkup(20, 10), (std::array<std::uint8_t, 3>{31, 84, 75}));
  EXPECT_EQ(ColourMarkup(4), (std::array<std::uint8_t, 2>{27, 116}));
  // Colour 15 cannot be 112 + 15, the text's end byte, and a text using it still writes.
  EXPECT_EQ(ColourMarkup(15), (std::array<std::uint8_t, 2>{27, 71}));
  const auto white = ColourMarkup(15);
  EXPECT_TRUE(
      WriteTextFile(TextFileKind::kEpisode, std::vector<Text>{Text(white.begin(), white.end())}));
  struct Case {
    Text text;
    bool ok;
  };
  const Case cases[] = {
      {{31, 84, 75, 'H', 'i', 13, 'e', 230, 32}, true},
      {{27, 56}, true},   // index 0 by the low form
      {{27, 71}, true},   // index 15
      {{27, 72}, false},  // index 16
      {{27, 111}, false},
      {{31, 88, 104}, true},  // row 24, column 39
      {{31, 89, 65}, false},
      {{31, 64, 105}, false},
      {{31, 63, 65}, false},  // row -1
      {{'a', 231}, false},
      {{10}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckText(c.text).ok(), c.ok) << "text starting " << int(c.text[0]);
  }
}

}  // namespace
}  // namespace pp::kit
