// The kit's record writers and readers and the engine's field access agree on every field of the
// data files: a field written by one side is read back by the other, both ways.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "format/saved_game.h"
#include "format/world_file.h"
#include "kit/saved_game.h"
#include "kit/world_file.h"
#include "pictures/animation_record.h"
#include "program/world_records.h"
#include "story/saved_game.h"
#include "story/story_fixture.h"
#include "story/world.h"

namespace pp::testing::story {
namespace {

// Tells which engine table a field lives in, and so which accessor reads it and how long its
// records are.
enum class Table { kPerson, kAnimation, kZone, kState };

// One field of one record: where the engine finds it and the kit's member that holds it.
struct Field {
  std::string name;
  Table table;
  int record;  // index in its table
  std::size_t offset;
  // FieldList sets one of the two pointers and leaves the other null, so the null check also tells
  // the width: one byte or a two-byte word. They point into the kit::World given to EveryField,
  // which has to outlive the list.
  std::uint8_t* kit_byte = nullptr;
  std::int16_t* kit_word = nullptr;
};

class FieldList {
 public:
  void Byte(std::string name, Table t, int record, std::size_t offset, std::uint8_t& member) {
    fields.push_back({std::move(name), t, record, offset, &member, nullptr});
  }
  void Word(std::string name, Table t, int record, std::size_t offset, std::int16_t& member) {
    fields.push_back({std::move(name), t, record, offset, nullptr, &member});
  }
  std::vector<Field> fields;
};

std::string Index(const std::string& name, std::size_t i) {
  return name + "[" + std::to_string(i) + "]";
}

// Every field of a record in the middle and of the last record of each table, bound to `world`.
std::vector<Field> EveryField(kit::World& w) {
  // The order of the fields does not depend on the world, so two lists made from two worlds match
  // index by index; the second test pairs them that way.
  FieldList list;
  for (const int n : {7, kPersonCount - 1}) {
    // Taken by reference: a copy would bind the fields to a local record, and SetKit would not
    // reach the world.
    kit::PersonRecord& r = w.persons[n];
    list.Byte("firstState", Table::kPerson, n, kPersonFirstState, r.firstState);
    list.Byte("met", Table::kPerson, n, kPersonMet, r.met);
    list.Byte("step", Table::kPerson, n, kPersonStep, r.step);
  }
  for (const int n : {5, kAnimationCount - 1}) {
    kit::AnimationRecord& r = w.animations[n];
    list.Byte("frameCount", Table::kAnimation, n, kAnimationFrameCount, r.frameCount);
    for (std::size_t i = 0; i < kMaxAnimationFrames; ++i) {
      // Pictures are one byte apart and coordinates two: frame 3 has its picture at
      // kAnimationFramePictures + 3 and its x at kAnimationFrameX + 6.
      list.Byte(Index("framePictures", i), Table::kAnimation, n, kAnimationFramePictures + i,
                r.framePictures[i]);
      list.Word(Index("frameX", i), Table::kAnimation, n, kAnimationFrameX + 2 * i, r.frameX[i]);
      list.Word(Index("frameY", i), Table::kAnimation, n, kAnimationFrameY + 2 * i, r.frameY[i]);
    }
  }
  for (const int n : {9, kZoneCount - 1}) {
    kit::ZoneRecord& r = w.zones[n];
    list.Word("zoneLeft", Table::kZone, n, kZoneLeft, r.zoneLeft);
    list.Word("zoneTop", Table::kZone, n, kZoneTop, r.zoneTop);
    list.Word("zoneRight", Table::kZone, n, kZoneRight, r.zoneRight);
    list.Word("zoneBottom", Table::kZone, n, kZoneBottom, r.zoneBottom);
    for (std::size_t i = 0; i < kZoneItemCount; ++i) {
      list.Byte(Index("zoneItems", i), Table::kZone, n, kZoneItems + i, r.zoneItems[i]);
    }
  }
  for (const int n : {53, kStateCount - 1}) {
    kit::StateRecord& r = w.states[n];
    const Table t = Table::kState;
    for (std::size_t i = 0; i < kFlagListLength; ++i) {
      list.Byte(Index("conditions", i), t, n, kStateConditions + i, r.conditions[i]);
      list.Byte(Index("effects", i), t, n, kStateEffects + i, r.effects[i]);
    }
    list.Byte("metText", t, n, kStateMetText, r.metText);
    list.Byte("metPicture", t, n, kStateMetPicture, r.metPicture);
    list.Byte("failText", t, n, kStateFailText, r.failText);
    list.Byte("failPicture", t, n, kStateFailPicture, r.failPicture);
    list.Word("metX", t, n, kStateMetX, r.metX);
    list.Word("metY", t, n, kStateMetY, r.metY);
    list.Word("failX", t, n, kStateFailX, r.failX);
    list.Word("failY", t, n, kStateFailY, r.failY);
    for (std::size_t c = 0; c < kChoiceCount; ++c) {
      const std::string choice = Index("choice", c);
      list.Byte(choice + "Text", t, n, kStateChoiceTexts + c, r.choiceTexts[c]);
      for (std::size_t i = 0; i < kFlagListLength; ++i) {
        // The lists of a record's choices lie end to end, so choice c starts c whole lists in;
        // entry 0 of choice 1 is at kFlagListLength.
        const std::size_t at = kFlagListLength * c + i;
        list.Byte(Index(choice + "Conditions", i), t, n, kStateChoiceConditions + at,
                  r.choiceConditions[c][i]);
        list.Byte(Index(choice + "Effects", i), t, n, kStateChoiceEffects + at,
                  r.choiceEffects[c][i]);
      }
      for (std::size_t k = 0; k < kChoiceUpdatePairs; ++k) {
        // A pair is two bytes, person then step, and a choice's pairs lie together. For choice 0,
        // pair 3 gives 2 * (0 + 3) = 6, so its person is at 6 and its step at 7.
        const std::size_t at = 2 * (kChoiceUpdatePairs * c + k);
        kit::PersonUpdate& met = r.choiceUpdatesMet[c][k];
        kit::PersonUpdate& failed = r.choiceUpdatesFailed[c][k];
        list.Byte(Index(choice + "UpdatesMet.person", k), t, n, kStateChoiceUpdatesMet + at,
                  met.person);
        list.Byte(Index(choice + "UpdatesMet.step", k), t, n, kStateChoiceUpdatesMet + at + 1,
                  met.step);
        list.Byte(Index(choice + "UpdatesFailed.person", k), t, n, kStateChoiceUpdatesFailed + at,
                  failed.person);
        list.Byte(Index(choice + "UpdatesFailed.step", k), t, n, kStateChoiceUpdatesFailed + at + 1,
                  failed.step);
      }
    }
  }
  return list.fields;
}

// A value for the k-th field that no other field of the list has (frame counts stay within the
// five frames a record holds); words run negative too, to catch a lost sign.
int ValueFor(const Field& f, std::size_t k) {
  // Gives 3, 4 or 5: k = 6 gives 3 and k = 22 gives 4. It is tested first because the count is a
  // byte field too, and the next line could give it as much as 251.
  if (f.table == Table::kAnimation && f.offset == kAnimationFrameCount) return 3 + k % 3;
  // Runs from 1 to 251 and then starts again, so a byte field is not given zero and one left
  // unwritten in a cleared table shows.
  if (f.kit_byte != nullptr) return static_cast<std::uint8_t>(1 + k % 251);
  // Magnitudes start above 255, so the high byte counts too. The first animation's frameX[0] has k
  // = 8 and gets 356; its frameY[0] has k = 9 and gets -363.
  return static_cast<std::int16_t>((k % 2 == 0 ? 1 : -1) * static_cast<int>(300 + 7 * k));
}

void SetKit(const Field& f, int value) {
  if (f.kit_byte != nullptr) {
    *f.kit_byte = static_cast<std::uint8_t>(value);
  } else {
    *f.kit_word = static_cast<std::int16_t>(value);
  }
}

// Widens to int with a word's sign kept, so the result compares directly with what EngineRead
// returns.
int KitValue(const Field& f) {
  return f.kit_byte != nullptr ? int{*f.kit_byte} : int{*f.kit_word};
}

// The field as the engine's own accessors read it.
int EngineRead(const Program& p, const Field& f) {
  switch (f.table) {
    case Table::kPerson:
      // Persons are numbered from 1 in the engine and records from 0 here, so record 7 is person
      // 8.
      return PersonField(p, f.record + 1, f.offset);
    case Table::kZone:
      // Items lie after the coordinates in the record, so an offset from kZoneItems on is an item,
      // and the distance from there is its index.
      return f.offset >= kZoneItems ? ZoneItem(p, f.record, static_cast<int>(f.offset - kZoneItems))
                                    : ZoneCoordinate(p, f.record, f.offset);
    case Table::kState:
      // The offset alone does not tell the width, so the kit's pointer chooses between the word
      // and the byte accessor.
      return f.kit_word != nullptr ? StateWord(p, f.record, f.offset)
                                   : StateField(p, f.record, f.offset);
    case Table::kAnimation: {
      const int n = kFirstAnimation + f.record;
      if (f.offset == kAnimationFrameCount) return AnimationFrameCount(p, n);
      // The checks follow the layout: pictures, then x, then y. In another order, a picture's
      // offset would also pass the check for x.
      if (f.offset < kAnimationFrameX) {
        return AnimationFrameAt(p, n, static_cast<int>(f.offset - kAnimationFramePictures)).picture;
      }
      if (f.offset < kAnimationFrameY) {
        // Words are two bytes, so the distance is halved to give the frame: 6 bytes in is frame 3.
        return AnimationFrameAt(p, n, static_cast<int>(f.offset - kAnimationFrameX) / 2).x;
      }
      return AnimationFrameAt(p, n, static_cast<int>(f.offset - kAnimationFrameY) / 2).y;
    }
  }
  return -1;
}

class RecordsAgreeTest : public StoryTest {
 protected:
  // The span views the engine's own storage, not a copy, so clearing or writing it changes what
  // the engine holds.
  std::span<std::uint8_t> EngineTable(Table t) {
    switch (t) {
      case Table::kPerson:
        return p_.world.PersonTable;
      case Table::kAnimation:
        return p_.world.AnimationTable;
      case Table::kZone:
        return p_.world.ZoneTable;
      case Table::kState:
        return p_.world.StateTable;
    }
    return {};
  }
  static std::size_t RecordBytes(Table t) {
    switch (t) {
      case Table::kPerson:
        return kPersonRecordBytes;
      case Table::kAnimation:
        return kAnimationRecordBytes;
      case Table::kZone:
        return kZoneRecordBytes;
      case Table::kState:
        return kStateRecordBytes;
    }
    return 0;
  }
  // Writes a field at its place in the engine's tables, as the engine lays them out.
  void EngineWrite(const Field& f, int value) {
    if (f.table == Table::kPerson) {
      SetPersonField(p_, f.record + 1, f.offset, static_cast<std::uint8_t>(value));
      return;
    }
    const std::span<std::uint8_t> table = EngineTable(f.table);
    const std::size_t at = static_cast<std::size_t>(f.record) * RecordBytes(f.table) + f.offset;
    // Words are stored low byte first: -363 is 0xFE95, so 0x95 goes here and 0xFE after it. A byte
    // field stops at this line, or it would overwrite its neighbour.
    table[at] = static_cast<std::uint8_t>(value & 0xFF);
    if (f.kit_word != nullptr) table[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
  }
};

TEST_F(RecordsAgreeTest, TheKitsWorldFileLoadsIntoTheFieldsTheEngineReads) {
  kit::World world;
  const std::vector<Field> fields = EveryField(world);
  // The values must be in the world before it is written, since the file is made from the members
  // these pointers reach.
  for (std::size_t k = 0; k < fields.size(); ++k) SetKit(fields[k], ValueFor(fields[k], k));
  const auto file = kit::WriteWorldFile(world);
  ASSERT_TRUE(file.ok()) << file.error();
  WriteDataFile(std::string(kWorldName.With(0).data()), *file);
  LoadWorld(p_, 0);
  for (const Field& f : fields) {
    EXPECT_EQ(EngineRead(p_, f), KitValue(f)) << f.name << " of record " << f.record;
  }
}

TEST_F(RecordsAgreeTest, TheEnginesTablesReadBackIntoTheKitsRecords) {
  for (Table t : {Table::kPerson, Table::kAnimation, Table::kZone, Table::kState}) {
    // Records outside the list must be zero, since the last check compares whole worlds and
    // anything left by the fixture would count as a difference.
    const std::span<std::uint8_t> table = EngineTable(t);
    std::fill(table.begin(), table.end(), std::uint8_t{0});
  }
  kit::World expected;
  const std::vector<Field> fields = EveryField(expected);
  for (std::size_t k = 0; k < fields.size(); ++k) {
    SetKit(fields[k], ValueFor(fields[k], k));
    EngineWrite(fields[k], ValueFor(fields[k], k));
  }
  Bytes tables;
  // WorldFromTableBytes gets one run of bytes, so the tables have to be joined in this order with
  // nothing between them.
  for (Table t : {Table::kPerson, Table::kAnimation, Table::kZone, Table::kState}) {
    const std::span<const std::uint8_t> table = EngineTable(t);
    tables.insert(tables.end(), table.begin(), table.end());
  }
  ASSERT_EQ(tables.size(), kWorldTablesBytes);
  const auto read = kit::WorldFromTableBytes(tables);
  ASSERT_TRUE(read.ok()) << read.error();
  kit::World actual = *read;
  const std::vector<Field> read_fields = EveryField(actual);
  for (std::size_t k = 0; k < fields.size(); ++k) {
    EXPECT_EQ(KitValue(read_fields[k]), KitValue(fields[k]))
        << fields[k].name << " of record " << fields[k].record;
  }
  // The loop above names the field that differs; this also covers the records that the list leaves
  // out.
  EXPECT_EQ(actual, expected);
}

// A saved game with a distinct value in every field, persons included.
kit::SavedGame DistinctSavedGame() {
  kit::SavedGame g;
  // The two bytes of a word differ from each other and from those of its neighbours, so a swapped
  // byte order or a shifted field shows.
  g.StoryPicture = 0x0102;
  g.StoryPictureX = 0x0304;
  g.StoryPictureY = 0x0506;
  g.StoryText = 0x0708;
  for (std::size_t i = 0; i < g.FlagTable.size(); ++i)
    g.FlagTable[i] = static_cast<std::uint8_t>(i);
  g.PersonsMet = 0x09;
  g.EpisodeNumber = 0x0A0B;
  g.CurrentPerson = 0x0C;
  for (std::size_t n = 0; n < g.PersonTable.size(); ++n) {
    // A person gets four values in a row: person 0 has 0x40 to 0x43 and person 1 has 0x44 to 0x47,
    // so a member read from the wrong place shows.
    const auto v = static_cast<std::uint8_t>(0x40 + 4 * n);
    g.PersonTable[n] = {v, static_cast<std::uint8_t>(v + 1), static_cast<std::uint8_t>(v + 2),
                        static_cast<std::uint8_t>(v + 3)};
  }
  return g;
}

void ExpectSame(const kit::SavedGame& g, const SavedGameRecord& r) {
  EXPECT_EQ(r.StoryPicture, g.StoryPicture);
  EXPECT_EQ(r.StoryPictureX, g.StoryPictureX);
  EXPECT_EQ(r.StoryPictureY, g.StoryPictureY);
  EXPECT_EQ(r.StoryText, g.StoryText);
  EXPECT_EQ(r.FlagTable, g.FlagTable);
  EXPECT_EQ(r.PersonsMet, g.PersonsMet);
  EXPECT_EQ(r.EpisodeNumber, g.EpisodeNumber);
  EXPECT_EQ(r.CurrentPerson, g.CurrentPerson);
  for (std::size_t n = 0; n < g.PersonTable.size(); ++n) {
    // The engine's record keeps the persons as one flat run of bytes, so person n starts n whole
    // records in.
    const std::size_t at = n * kPersonRecordBytes;
    EXPECT_EQ(r.PersonTable[at + kPersonFirstState], g.PersonTable[n].firstState) << "person " << n;
    EXPECT_EQ(r.PersonTable[at + kPersonMet], g.PersonTable[n].met) << "person " << n;
    EXPECT_EQ(r.PersonTable[at + kPersonStep], g.PersonTable[n].step) << "person " << n;
  }
}

TEST(SavedGameAgreeTest, TheKitsSavedGameParsesInTheEngineAndBack) {
  const kit::SavedGame game = DistinctSavedGame();
  const Bytes file = kit::WriteSavedGame(game);
  // Must hold before the next step: the fixed-size span takes the length for granted and would
  // reach past a shorter buffer.
  ASSERT_EQ(file.size(), kSavedGameBytes);
  const SavedGameRecord record =
      ParseSavedGame(std::span<const std::uint8_t, kSavedGameBytes>(file.data(), kSavedGameBytes));
  ExpectSame(game, record);

  // The way back starts from the parsed record, not from the kit's bytes, so the engine's writer
  // is tested as well as its parser.
  const std::array<std::uint8_t, kSavedGameBytes> written = SavedGameBytes(record);
  const auto read = kit::ReadSavedGame(written);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(*read, game);
}

}  // namespace
}  // namespace pp::testing::story
