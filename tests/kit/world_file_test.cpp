/*
 * Checks the world format in three layers: the packing of zero runs, the fixed layout of the
 * tables, and whole files written and read back. A run of zeros is packed as a 0 byte and a count,
 * and the unpacked tables hold persons, animations, zones and states in that order, 12464 bytes
 * together. The same distinct world serves the offset test and the round trip, because a field
 * misplaced alike in writing and reading would survive the round trip alone.
 */
#include "kit/world_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace pp::kit {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ZeroRuns, ExpandPairsAsTheEngineDoes) {
  struct Case {
    Bytes compressed;
    Bytes expanded;
  };
  // A count byte of 0 stands for 256, so the pair 0, 0 followed by 9 expands to 257 bytes.
  Bytes two_fifty_six_then_9(256, 0);
  two_fifty_six_then_9.push_back(9);
  const Case cases[] = {
      {{0x41, 0x00, 0x03, 0x42}, {0x41, 0, 0, 0, 0x42}},
      {{0x00, 0x01}, {0}},
      {{0x00, 0x00, 0x09}, two_fifty_six_then_9},
      {{0x07, 0x00, 0x02}, {0x07, 0, 0}},  // a file that ends with a pair yields all its zeros
  };
  for (const Case& c : cases) {
    auto expanded = ExpandZeroRuns(c.compressed);
    ASSERT_TRUE(expanded) << expanded.error();
    EXPECT_EQ(*expanded, c.expanded);
    // Packing must give exactly the input bytes again, so a lone zero also becomes a pair and
    // grows from one byte to two.
    EXPECT_EQ(CompressZeroRuns(c.expanded), c.compressed);
  }
}

TEST(ZeroRuns, CompressSplitsLongRunsAt256) {
  // 515 zeros make two full pairs of 256, each with count 0, and a pair with count 3.
  Bytes input(256 + 256 + 3, 0);
  input.push_back(5);
  EXPECT_EQ(CompressZeroRuns(input), (Bytes{0, 0, 0, 0, 0, 3, 5}));
}

TEST(ZeroRuns, AZeroWithoutCountFailsAndTheLimitCutsARun) {
  EXPECT_FALSE(ExpandZeroRuns(Bytes{0x41, 0x00}));
  // Reaching the limit is no error: 0x41 and the first 9 of 256 zeros are kept.
  auto limited = ExpandZeroRuns(Bytes{0x41, 0x00, 0x00, 0x00}, 10);
  ASSERT_TRUE(limited);
  EXPECT_EQ(limited->size(), 10u);
}

// A world whose fields each hold a different value, to find them at their offsets.
World DistinctWorld() {
  World w;
  w.persons[0] = {7, 1, 3, 0xEE};
  w.persons[19] = {109, 0, 99, 0};
  AnimationRecord& a = w.animations[11];
  a.frameCount = 5;
  a.framePictures = {21, 22, 23, 24, 25};
  // Negative and two-byte values show the sign and the byte order: -8 is stored as F8 FF, 0x1234
  // as 34 12.
  a.frameX = {-8, 16, 24, 32, 0x1234};
  a.frameY = {1, 2, 3, 4, -300};
  ZoneRecord& z = w.zones[6];
  z = {-1, 144, 319, 199, {1, 2, 3, 4, 5}, 0};
  StateRecord& s = w.states[109];
  s.conditions = {20, 21, 22, 23, 24};
  s.metText = 31;
  s.metPicture = 50;
  s.failText = 32;
  s.failPicture = 51;
  s.metX = 0x0102;
  s.metY = -2;
  s.failX = 0x0304;
  s.failY = 0x0506;
  s.effects = {1, 2, 3, 49, 50};
  s.choiceTexts = {40, 41, 42};
  s.choiceConditions[2] = {60, 61, 62, 63, 64};
  s.choiceUpdatesMet[1][3] = {20, 98};
  s.choiceUpdatesFailed[2][0] = {19, 97};
  s.choiceEffects[2][4] = 255;
  s.reserved107 = 0x77;
  return w;
}

TEST(WorldTables, FieldsLieAtTheirOffsets) {
  const Bytes t = WorldTableBytes(DistinctWorld());
  ASSERT_EQ(t.size(), kWorldTablesBytes);
  ASSERT_EQ(t.size(), 12464u);
  EXPECT_EQ((Bytes{t[0], t[1], t[2], t[3]}), (Bytes{7, 1, 3, 0xEE}));
  EXPECT_EQ(t[76], 109);
  EXPECT_EQ(t[78], 99);
  // 20 persons of 4 bytes come first, then 12 animations of 28 bytes each.
  const std::size_t a = 80 + 11 * 28;
  EXPECT_EQ(t[a], 5);
  EXPECT_EQ(t[a + 2], 21);
  EXPECT_EQ(t[a + 6], 25);
  EXPECT_EQ((Bytes{t[a + 8], t[a + 9]}), (Bytes{0xF8, 0xFF}));
  EXPECT_EQ((Bytes{t[a + 16], t[a + 17]}), (Bytes{0x34, 0x12}));
  EXPECT_EQ((Bytes{t[a + 26], t[a + 27]}), (Bytes{0xD4, 0xFE}));
  const std::size_t z = 80 + 336 + 6 * 14;
  EXPECT_EQ((Bytes{t[z], t[z + 1], t[z + 2], t[z + 3]}), (Bytes{0xFF, 0xFF, 144, 0}));
  EXPECT_EQ((Bytes{t[z + 4], t[z + 5], t[z + 6]}), (Bytes{0x3F, 0x01, 199}));
  EXPECT_EQ(t[z + 8], 1);
  EXPECT_EQ(t[z + 12], 5);
  const std::size_t s = 80 + 336 + 168 + 109 * 108;
  EXPECT_EQ(t[s], 20);
  EXPECT_EQ(t[s + 4], 24);
  EXPECT_EQ((Bytes{t[s + 6], t[s + 7], t[s + 8], t[s + 9]}), (Bytes{31, 50, 32, 51}));
  EXPECT_EQ((Bytes{t[s + 10], t[s + 11], t[s + 12], t[s + 13]}), (Bytes{2, 1, 0xFE, 0xFF}));
  EXPECT_EQ((Bytes{t[s + 14], t[s + 15], t[s + 16], t[s + 17]}), (Bytes{4, 3, 6, 5}));
  EXPECT_EQ(t[s + 18], 1);
  EXPECT_EQ(t[s + 22], 50);
  EXPECT_EQ((Bytes{t[s + 24], t[s + 25], t[s + 26]}), (Bytes{40, 41, 42}));
  // Choice tables are stored row by row: choice 2 starts after two rows of 5 conditions, at 28 +
  // 10.
  EXPECT_EQ(t[s + 28 + 10], 60);
  EXPECT_EQ(t[s + 28 + 14], 64);
  // Each choice has 4 updates of 2 bytes, so [1][3] lies one row of 8 and three pairs of 2 further
  // on.
  EXPECT_EQ((Bytes{t[s + 44 + 8 + 6], t[s + 44 + 8 + 7]}), (Bytes{20, 98}));
  EXPECT_EQ((Bytes{t[s + 68 + 16], t[s + 68 + 17]}), (Bytes{19, 97}));
  EXPECT_EQ(t[s + 92 + 14], 255);
  EXPECT_EQ(t[s + 107], 0x77);
}

TEST(WorldFile, RoundTripsEveryField) {
  const World world = DistinctWorld();
  auto file = WriteWorldFile(world);
  ASSERT_TRUE(file) << file.error();
  auto back = ReadWorldFile(*file);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, world);
}

TEST(WorldFile, TooBigToWriteAndShortOrCutFilesFailToRead) {
  World busy;
  // Every state breaks its zeros up with 16 other bytes: about 24 bytes a state.
  for (auto& s : busy.states) {
    s.conditions = {1, 2, 3, 4, 5};
    s.metText = s.metPicture = s.failText = 1;
    s.effects = {1, 2, 3, 4, 5};
    s.choiceTexts = {1, 2, 3};
  }
  // The states alone pack to about 110 x 24 = 2640 bytes, more than the 2000 the reader takes.
  EXPECT_FALSE(WriteWorldFile(busy));

  const Bytes file = WriteWorldFile(DistinctWorld()).value();
  // The tables end in the nonzero 0x77, so losing even the last byte leaves them one byte short.
  for (std::size_t n : {std::size_t{0}, std::size_t{1}, file.size() / 2, file.size() - 1}) {
    const Bytes cut(file.begin(), file.begin() + n);
    EXPECT_FALSE(ReadWorldFile(cut)) << "cut to " << n << " bytes";
  }
}

TEST(WorldFile, BytesPastTheFirst2000AreNotRead) {
  // 1998 bytes of 0x01 and a last pair of 256 zeros give 2254 bytes: too few tables.
  Bytes file(1998, 0x01);
  file.push_back(0);
  file.push_back(0);
  // Behind byte 2000 lies what would make up the rest.
  for (int i = 0; i < 60; ++i) {
    file.push_back(0);
    file.push_back(0);
  }
  // The 60 extra pairs would add 15360 zeros where 10210 are missing, so reading them would
  // wrongly succeed.
  EXPECT_FALSE(ReadWorldFile(file));
  // The same start followed by enough zeros within the first 2000 bytes reads.
  Bytes fits(1000, 0x01);
  while (fits.size() < 1100) {
    fits.push_back(0);
    fits.push_back(0);
  }
  // 50 pairs give 12800 zeros, 13800 bytes in all; what goes beyond the 12464 of the tables is
  // accepted.
  auto world = ReadWorldFile(fits);
  ASSERT_TRUE(world) << world.error();
  // Bytes 79 and 80, on either side of the border between persons and animations, both come from
  // the 0x01 run.
  EXPECT_EQ(world->persons[19].reserved3, 1);
  EXPECT_EQ(world->animations[0].frameCount, 1);
  EXPECT_EQ(world->states[109].reserved107, 0);
}

}  // namespace
}  // namespace pp::kit
