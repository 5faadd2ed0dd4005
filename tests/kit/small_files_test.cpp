// Tune, colour, saved-game and checkpoint files.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kit/colour_file.h"
#include "kit/saved_game.h"
#include "kit/tune_file.h"

namespace pp::kit {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The file is five zero bytes followed by the code unchanged, so 6 code bytes make 11, and reading
// takes those five off again.
TEST(TuneFile, WritesHeaderAndCodeAndReadsUpTo800) {
  const Bytes code = {0x50, 0xA4, 0x81, 0xC5, 0xE0, 0xFF};
  auto file = WriteTuneFile(code);
  ASSERT_TRUE(file) << file.error();
  EXPECT_EQ(*file, (Bytes{0, 0, 0, 0, 0, 0x50, 0xA4, 0x81, 0xC5, 0xE0, 0xFF}));
  EXPECT_EQ(ReadTuneFile(*file).value(), code);

  // Excess length is handled differently in each direction: reading cuts 900 code bytes down to
  // kTuneBytes, while writing refuses kTuneBytes + 1. A file too short for its five leading bytes
  // is refused too.
  Bytes long_file(5 + 900, 0xC1);
  EXPECT_EQ(ReadTuneFile(long_file)->size(), kTuneBytes);
  EXPECT_FALSE(ReadTuneFile(Bytes{0, 0}));
  Bytes too_long(kTuneBytes, 0xC1);
  too_long.push_back(0xFF);
  EXPECT_FALSE(WriteTuneFile(too_long));
}

TEST(TuneFile, CheckCatchesTunesThatHangOrMisplay) {
  struct Case {
    Bytes code;
    bool ok;
  };
  // What counts is the code up to the first 0xFF: a 0xC1 behind it does not supply the missing
  // note, and a 0x95 behind it does no harm.
  const Case cases[] = {
      {{0xC1, 0xFF}, true},
      {{0xE5, 0xFF}, true},               // a hold is enough
      {{0xD0, 0xFF, 0x95}, true},         // nothing behind the restart is played
      {{0x50, 0xA4, 0xFF, 0xC1}, false},  // no note before the restart
      {{0xC1, 0xC2}, false},              // no restart
      {{0x89, 0xC1, 0xFF}, false},        // outside the octave table
      {{0x88, 0x9F, 0xC1, 0xFF}, false},
      {{}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckTune(c.code).ok(), c.ok) << c.code.size();
}

// A byte's offset is table * 32 + pair * 2, plus 1 for the second colour. Pair 3 of table 0 is at
// 6 and 7, and pair 15 of table 1 at 32 + 30 = 62 and 63, the end of the file.
TEST(ColourFile, TwoTablesOfPairsRoundTrip) {
  ColourFile colours = IdentityColourFile();
  colours.tables[0][3] = {12, 4};
  colours.tables[1][15] = {7, 8};
  auto file = WriteColourFile(colours);
  ASSERT_TRUE(file) << file.error();
  ASSERT_EQ(file->size(), 64u);
  EXPECT_EQ((*file)[6], 12);
  EXPECT_EQ((*file)[7], 4);
  EXPECT_EQ((*file)[9], 4);  // pair 4 of table 0 is (4, 4)
  EXPECT_EQ((*file)[62], 7);
  EXPECT_EQ((*file)[63], 8);
  EXPECT_EQ(ReadColourFile(*file).value(), colours);

  // Colours run from 0 to 15, and both directions enforce it: 16 is refused on writing and 0xC0 on
  // reading.
  colours.tables[1][0].second = 16;
  EXPECT_FALSE(WriteColourFile(colours));
  Bytes high = *file;
  high[10] = 0xC0;
  EXPECT_FALSE(ReadColourFile(high));
  EXPECT_FALSE(ReadColourFile(Bytes(63, 0)));
}

TEST(SavedGame, FieldsLieAtTheirOffsetsAndRoundTrip) {
  SavedGame game;
  game.StoryPicture = 0x0132;
  game.StoryPictureX = 0x0288;
  game.StoryPictureY = 0x0310;
  game.StoryText = 0x0405;
  // Descending values keep a flag's number and its content apart, so flags written in the wrong
  // order or place would show at offsets 8 and 263.
  for (int i = 0; i < 256; ++i) game.FlagTable[i] = static_cast<std::uint8_t>(255 - i);
  game.PersonsMet = 0x66;
  game.EpisodeNumber = 0x0702;
  game.CurrentPerson = 0x13;
  game.PersonTable[0] = {1, 2, 3, 4};
  game.PersonTable[19] = {0x50, 0x51, 0x52, 0x53};
  const Bytes file = WriteSavedGame(game);
  ASSERT_EQ(file.size(), kSavedGameBytes);
  EXPECT_EQ((Bytes(file.begin(), file.begin() + 8)),
            (Bytes{0x32, 0x01, 0x88, 0x02, 0x10, 0x03, 0x05, 0x04}));
  EXPECT_EQ(file[8], 255);
  EXPECT_EQ(file[263], 0);
  // EpisodeNumber is a word stored low byte first, so 0x0702 appears as 0x02, 0x07 between two
  // single bytes.
  EXPECT_EQ((Bytes{file[264], file[265], file[266], file[267]}), (Bytes{0x66, 0x02, 0x07, 0x13}));
  EXPECT_EQ((Bytes{file[268], file[269], file[270], file[271]}), (Bytes{1, 2, 3, 4}));
  // Persons start at 268 with 4 bytes each, so the last byte of person 19 is at 268 + 76 + 3 =
  // 347.
  EXPECT_EQ(file[347], 0x53);
  EXPECT_EQ(ReadSavedGame(file).value(), game);
  EXPECT_FALSE(ReadSavedGame(Bytes(file.begin(), file.end() - 1)));
}

TEST(CheckpointFile, HoldsThePersonTableAlone) {
  PersonTable persons{};
  // With i below 20 the four fields cover 0-19, 40-59, 80-99 and 120-139, so no value occurs twice
  // and any swapped field or person breaks the comparison.
  for (int i = 0; i < kPersonCount; ++i) {
    persons[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i + 40),
                  static_cast<std::uint8_t>(i + 80), static_cast<std::uint8_t>(i + 120)};
  }
  const Bytes file = WriteCheckpointFile(persons);
  ASSERT_EQ(file.size(), 80u);
  EXPECT_EQ((Bytes{file[76], file[77], file[78], file[79]}), (Bytes{19, 59, 99, 139}));
  EXPECT_EQ(ReadCheckpointFile(file).value(), persons);
  EXPECT_FALSE(ReadCheckpointFile(Bytes(81, 0)));
}

}  // namespace
}  // namespace pp::kit
