#include <algorithm>
#include <vector>

#include "story/world.h"
#include "story_fixture.h"

namespace pp::testing::story {
namespace {

constexpr std::uint8_t kUntouched = 0xEE;

class WorldTest : public StoryTest {
 protected:
  WorldTest() {
    for (std::span<std::uint8_t> table :
         {p_.world.PersonTable, p_.world.AnimationTable, p_.world.ZoneTable, p_.world.StateTable}) {
      std::fill(table.begin(), table.end(), kUntouched);
    }
  }

  // The four tables one after another, as the expanded stream fills them.
  Bytes Tables() const {
    Bytes out;
    for (std::span<const std::uint8_t> table :
         {p_.world.PersonTable, p_.world.AnimationTable, p_.world.ZoneTable, p_.world.StateTable}) {
      out.insert(out.end(), table.begin(), table.end());
    }
    return out;
  }
};

struct ExpandCase {
  const char* name;
  Bytes file;
  // The stream as expanded; every table byte behind it keeps kUntouched.
  Bytes expanded;
};

TEST_F(WorldTest, ExpandsZeroRunsAndLeavesTheRestOfTheTables) {
  Bytes zeros_256(256, 0);
  zeros_256.push_back(0x44);
  const std::vector<ExpandCase> cases = {
      {"literal, run of 3, literal", {0x41, 0x00, 0x03, 0x42}, {0x41, 0, 0, 0, 0x42}},
      {"count 1 is one zero", {0x00, 0x01, 0x43}, {0x00, 0x43}},
      {"count 0 is 256 zeros, across two tables", {0x00, 0x00, 0x44}, zeros_256},
      {"a run that ends the file still yields all its zeros",
       {0x45, 0x00, 0x05},
       {0x45, 0, 0, 0, 0, 0}},
      {"a last 0 without a count is one zero", {0x46, 0x00}, {0x46, 0x00}},
      {"an empty file", {}, {}},
  };
  for (const ExpandCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteDataFile("str0.dat", c.file);
    for (std::span<std::uint8_t> table : {p_.world.PersonTable, p_.world.AnimationTable}) {
      std::fill(table.begin(), table.end(), kUntouched);
    }
    LoadWorld(p_, 0);
    Bytes expected = c.expanded;
    expected.resize(80 + 336, kUntouched);
    const Bytes tables = Tables();
    EXPECT_EQ(Bytes(tables.begin(), tables.begin() + 80 + 336), expected);
  }
}

TEST_F(WorldTest, UsesOnlyTheFirst2000BytesOfTheFile) {
  // 1999 literals, then a 0 whose count byte lies behind the 2000 bytes read, then more literals
  // that must not reach the tables.
  Bytes file(1999, 0x51);
  file.push_back(0x00);
  file.push_back(0x09);
  file.insert(file.end(), 300, 0x52);
  WriteDataFile("str0.dat", file);
  LoadWorld(p_, 0);
  const Bytes tables = Tables();
  EXPECT_TRUE(std::all_of(tables.begin(), tables.begin() + 1999, [](auto b) { return b == 0x51; }));
  EXPECT_EQ(tables[1999], 0x00);
  EXPECT_TRUE(
      std::all_of(tables.begin() + 2000, tables.end(), [](auto b) { return b == kUntouched; }));
}

TEST_F(WorldTest, LoadsTheEpisodesWorldFileIntoAllFourTablesOrKeepsThePersons) {
  kit::World world;
  for (int i = 0; i < kPersonCount; ++i) {
    world.persons[i] = {static_cast<std::uint8_t>(3 * i), 1, static_cast<std::uint8_t>(i + 1), 0};
  }
  world.animations[11].frameCount = 4;
  world.animations[11].frameY[4] = -300;
  world.zones[0].zoneLeft = 17;
  world.zones[11].zoneItems = {9, 8, 7, 6, 5};
  world.states[0].conditions[0] = 61;
  world.states[109].choiceEffects[2][4] = 0x77;
  const kit::Result<Bytes> file = kit::WriteWorldFile(world);
  ASSERT_TRUE(file.ok()) << file.error();
  // Episode 3 reads str3.dat; a str0.dat beside it must not be read.
  WriteDataFile("str3.dat", *file);
  WriteDataFile("str0.dat", {0x99, 0x98});
  p_.story.EpisodeNumber = 3;
  const Bytes expected = kit::WorldTableBytes(world);

  LoadWorld(p_, 1);
  Bytes kept = expected;
  std::fill(kept.begin(), kept.begin() + 80, kUntouched);
  EXPECT_EQ(Tables(), kept);

  LoadWorld(p_, 0);
  EXPECT_EQ(Tables(), expected);
}

TEST_F(WorldTest, RetriesAtTheDiskErrorPromptUntilTheFileOpens) {
  // The prompt waits for a key, the retry for a second; the file turns up after that.
  Type({kEnter, kEnter});
  script_.on_feed = [this](int fed) {
    if (fed == 2) WriteDataFile("str0.dat", {0x00, 0x02, 0x5A});
  };
  LoadWorld(p_, 0);
  EXPECT_EQ(log_, (std::vector<std::string>{"clear", "clear",
                                            " - DISK ERROR      -  - PRESS ANY KEY   - "}));
  EXPECT_EQ(Person(1), (kit::PersonRecord{0, 0, 0x5A, kUntouched}));
}

struct EffectCase {
  std::uint8_t effect;
  int flag;   // the flag it touches, or -1 for none
  int after;  // that flag's value after
};

TEST_F(WorldTest, EffectBytesSetOrClearOneFlag) {
  const std::vector<EffectCase> cases = {
      {0, -1, 0}, {1, 1, 1}, {13, 13, 1}, {49, 49, 1}, {50, 0, 0}, {99, 49, 0}, {255, 205, 0},
  };
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.effect));
    // Distinct starting values: odd flags set, even flags clear, except the touched one, which
    // starts opposite to where the effect takes it.
    Bytes flags(256);
    for (int f = 0; f < 256; ++f) flags[f] = static_cast<std::uint8_t>(f % 2);
    if (c.flag >= 0) flags[c.flag] = static_cast<std::uint8_t>(c.after == 0 ? 7 : 0);
    std::copy(flags.begin(), flags.end(), p_.world.FlagTable.begin());
    ApplyEffect(p_, c.effect);
    if (c.flag >= 0) flags[c.flag] = static_cast<std::uint8_t>(c.after);
    EXPECT_EQ(Bytes(p_.world.FlagTable.begin(), p_.world.FlagTable.end()), flags);
  }
}

}  // namespace
}  // namespace pp::testing::story
