/*
 * Describes the records as zero-initialized structs and passes their fields one by one to an Io
 * object's U8 and S16 calls. The sequence of those calls is the byte layout itself, so moving,
 * adding or dropping one changes reading and writing together and shifts every later field.
 * Reserved bytes travel like the rest and count in the comparisons, which lets a record come back
 * from a round trip unchanged.
 */
#pragma once
// The world tables' records as values. Each record has one Transfer routine that both the
// reader (ByteReader) and the writer (ByteWriter) run, in the order of the field offsets in
// format/world_records.h.
#include <array>
#include <cstddef>
#include <cstdint>

#include "format/world_records.h"

namespace pp::kit {

// Four single bytes, so the person at index i starts at byte 4 x i of its table.
struct PersonRecord {
  std::uint8_t firstState = 0;
  std::uint8_t met = 0;
  std::uint8_t step = 0;
  std::uint8_t reserved3 = 0;
  bool operator==(const PersonRecord&) const = default;
};

// The three arrays run in parallel and have a fixed length, so a record takes the same space
// whatever frameCount says.
struct AnimationRecord {
  std::uint8_t frameCount = 0;
  std::uint8_t reserved1 = 0;
  std::array<std::uint8_t, kMaxAnimationFrames> framePictures{};
  std::uint8_t reserved7 = 0;
  std::array<std::int16_t, kMaxAnimationFrames> frameX{};
  std::array<std::int16_t, kMaxAnimationFrames> frameY{};
  bool operator==(const AnimationRecord&) const = default;
};

// Four signed 16-bit edges come first, then one byte for each item slot.
struct ZoneRecord {
  std::int16_t zoneLeft = 0;
  std::int16_t zoneTop = 0;
  std::int16_t zoneRight = 0;
  std::int16_t zoneBottom = 0;
  std::array<std::uint8_t, kZoneItemCount> zoneItems{};
  std::uint8_t reserved13 = 0;
  bool operator==(const ZoneRecord&) const = default;
};

// One (person number, new step) pair of a choice; person 0 is an empty pair.
struct PersonUpdate {
  std::uint8_t person = 0;
  std::uint8_t step = 0;
  bool operator==(const PersonUpdate&) const = default;
};

// Members stand in the order TransferStateRecord passes them. The nested arrays are indexed by
// choice first, then by the position within that choice's list.
struct StateRecord {
  std::array<std::uint8_t, kFlagListLength> conditions{};
  std::uint8_t reserved5 = 0;
  std::uint8_t metText = 0;
  std::uint8_t metPicture = 0;
  std::uint8_t failText = 0;
  std::uint8_t failPicture = 0;
  std::int16_t metX = 0;
  std::int16_t metY = 0;
  std::int16_t failX = 0;
  std::int16_t failY = 0;
  std::array<std::uint8_t, kFlagListLength> effects{};
  std::uint8_t reserved23 = 0;
  std::array<std::uint8_t, kChoiceCount> choiceTexts{};
  std::uint8_t reserved27 = 0;
  std::array<std::array<std::uint8_t, kFlagListLength>, kChoiceCount> choiceConditions{};
  std::uint8_t reserved43 = 0;
  std::array<std::array<PersonUpdate, kChoiceUpdatePairs>, kChoiceCount> choiceUpdatesMet{};
  std::array<std::array<PersonUpdate, kChoiceUpdatePairs>, kChoiceCount> choiceUpdatesFailed{};
  std::array<std::array<std::uint8_t, kFlagListLength>, kChoiceCount> choiceEffects{};
  std::uint8_t reserved107 = 0;
  bool operator==(const StateRecord&) const = default;
};

// Record is the record type, const for a writer.
template <typename Io, typename Record>
void TransferPersonRecord(Io& io, Record& r) {
  io.U8(r.firstState);
  io.U8(r.met);
  io.U8(r.step);
  io.U8(r.reserved3);
}

// The arrays go through whole, not just up to frameCount: later fields keep their offsets, and
// values in unused slots survive. All the X values come before the first Y value, rather than in
// X, Y pairs.
template <typename Io, typename Record>
void TransferAnimationRecord(Io& io, Record& r) {
  io.U8(r.frameCount);
  io.U8(r.reserved1);
  for (auto& v : r.framePictures) io.U8(v);
  io.U8(r.reserved7);
  for (auto& v : r.frameX) io.S16(v);
  for (auto& v : r.frameY) io.S16(v);
}

template <typename Io, typename Record>
void TransferZoneRecord(Io& io, Record& r) {
  io.S16(r.zoneLeft);
  io.S16(r.zoneTop);
  io.S16(r.zoneRight);
  io.S16(r.zoneBottom);
  for (auto& v : r.zoneItems) io.U8(v);
  io.U8(r.reserved13);
}

// Updates is deduced as const when the record is const, so the same loops serve both directions.
// Pairs go choice by choice, person before step: choice 0's pairs all pass before choice 1 begins.
template <typename Io, typename Updates>
void TransferPersonUpdates(Io& io, Updates& choices) {
  for (auto& choice : choices) {
    for (auto& update : choice) {
      io.U8(update.person);
      io.U8(update.step);
    }
  }
}

template <typename Io, typename Record>
void TransferStateRecord(Io& io, Record& r) {
  for (auto& v : r.conditions) io.U8(v);
  io.U8(r.reserved5);
  io.U8(r.metText);
  io.U8(r.metPicture);
  io.U8(r.failText);
  io.U8(r.failPicture);
  io.S16(r.metX);
  io.S16(r.metY);
  io.S16(r.failX);
  io.S16(r.failY);
  for (auto& v : r.effects) io.U8(v);
  io.U8(r.reserved23);
  for (auto& v : r.choiceTexts) io.U8(v);
  io.U8(r.reserved27);
  for (auto& list : r.choiceConditions) {
    for (auto& v : list) io.U8(v);
  }
  io.U8(r.reserved43);
  // Two separate blocks: the met pairs of every choice pass before the first failed pair.
  TransferPersonUpdates(io, r.choiceUpdatesMet);
  TransferPersonUpdates(io, r.choiceUpdatesFailed);
  for (auto& list : r.choiceEffects) {
    for (auto& v : list) io.U8(v);
  }
  io.U8(r.reserved107);
}

// Covers the whole table, while the other Transfer routines for records handle one record and
// leave the loop to the caller.
template <typename Io, typename Table>
void TransferPersonTable(Io& io, Table& persons) {
  for (auto& r : persons) TransferPersonRecord(io, r);
}

using PersonTable = std::array<PersonRecord, kPersonCount>;

}  // namespace pp::kit
