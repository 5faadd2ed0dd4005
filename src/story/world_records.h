#pragma once
// Field access to the world tables' records, which keep the world file's byte layout in their
// heap blocks. Record numbers out of range read as 0 and are not written.
#include <cstddef>
#include <cstdint>
#include <span>

#include "frame/program.h"

namespace pp {

inline constexpr std::size_t kPersonRecordBytes = 4;
inline constexpr std::size_t kAnimationRecordBytes = 28;
inline constexpr std::size_t kZoneRecordBytes = 14;
inline constexpr std::size_t kStateRecordBytes = 108;
inline constexpr int kPersons = 20;
inline constexpr int kAnimations = 12;
inline constexpr int kZones = 12;
inline constexpr int kStates = 110;

// PersonRecord field offsets.
inline constexpr std::size_t kPersonFirstState = 0;
inline constexpr std::size_t kPersonMet = 1;
inline constexpr std::size_t kPersonStep = 2;

// ZoneRecord field offsets.
inline constexpr std::size_t kZoneLeft = 0;
inline constexpr std::size_t kZoneTop = 2;
inline constexpr std::size_t kZoneRight = 4;
inline constexpr std::size_t kZoneBottom = 6;
inline constexpr std::size_t kZoneItems = 8;
inline constexpr int kZoneItemCount = 5;

// AnimationRecord field offsets; frame i of a list field is at + i (bytes) or + 2i (words).
inline constexpr std::size_t kAnimationFrameCount = 0;
inline constexpr std::size_t kAnimationFramePictures = 2;
inline constexpr std::size_t kAnimationFrameX = 8;
inline constexpr std::size_t kAnimationFrameY = 18;

// StateRecord field offsets. Choice c's list starts at the field + c times the list's length.
inline constexpr std::size_t kStateConditions = 0;
inline constexpr std::size_t kStateMetText = 6;
inline constexpr std::size_t kStateMetPicture = 7;
inline constexpr std::size_t kStateFailText = 8;
inline constexpr std::size_t kStateFailPicture = 9;
inline constexpr std::size_t kStateMetX = 10;
inline constexpr std::size_t kStateMetY = 12;
inline constexpr std::size_t kStateFailX = 14;
inline constexpr std::size_t kStateFailY = 16;
inline constexpr std::size_t kStateEffects = 18;
inline constexpr std::size_t kStateChoiceTexts = 24;
inline constexpr std::size_t kStateChoiceConditions = 28;
inline constexpr std::size_t kStateChoiceUpdatesMet = 44;
inline constexpr std::size_t kStateChoiceUpdatesFailed = 68;
inline constexpr std::size_t kStateChoiceEffects = 92;
inline constexpr int kChoices = 3;
// Flag lists and effect lists hold five bytes; a choice's updates are four (person, step) pairs.
inline constexpr int kFlagListLength = 5;
inline constexpr int kChoiceUpdatePairs = 4;

inline std::uint8_t ReadByte(std::span<const std::uint8_t> table, std::size_t offset) {
  return offset < table.size() ? table[offset] : 0;
}
inline std::int16_t ReadSigned16(std::span<const std::uint8_t> table, std::size_t offset) {
  // Both bytes must lie inside the table; a word cut off by its end reads as 0.
  if (offset + 1 >= table.size()) return 0;
  // The low byte comes first, and the cast restores the sign: FE FF gives 0xFFFE, or -2.
  return static_cast<std::int16_t>(table[offset] | (table[offset + 1] << 8));
}

// Person numbers are 1 to 20.
inline std::uint8_t PersonField(const Program& p, int person, std::size_t field) {
  if (person < 1 || person > kPersons) return 0;
  return ReadByte(p.world.PersonTable, (person - 1) * kPersonRecordBytes + field);
}
inline void SetPersonField(Program& p, int person, std::size_t field, std::uint8_t value) {
  if (person < 1 || person > kPersons) return;
  const std::size_t offset = (person - 1) * kPersonRecordBytes + field;
  if (offset < p.world.PersonTable.size()) p.world.PersonTable[offset] = value;
}

inline std::int16_t ZoneCoordinate(const Program& p, int zone, std::size_t field) {
  if (zone < 0 || zone >= kZones) return 0;
  return ReadSigned16(p.world.ZoneTable, zone * kZoneRecordBytes + field);
}
inline std::uint8_t ZoneItem(const Program& p, int zone, int item) {
  if (zone < 0 || zone >= kZones || item < 0 || item >= kZoneItemCount) return 0;
  return ReadByte(p.world.ZoneTable, zone * kZoneRecordBytes + kZoneItems + item);
}

// State indices are 0 to 109.
inline bool StateInTable(int state) {
  return state >= 0 && state < kStates;
}
inline std::uint8_t StateField(const Program& p, int state, std::size_t field) {
  if (!StateInTable(state) || field >= kStateRecordBytes) return 0;
  return ReadByte(p.world.StateTable, state * kStateRecordBytes + field);
}
inline std::int16_t StateWord(const Program& p, int state, std::size_t field) {
  if (!StateInTable(state) || field + 1 >= kStateRecordBytes) return 0;
  return ReadSigned16(p.world.StateTable, state * kStateRecordBytes + field);
}

inline std::uint8_t Flag(const Program& p, int flag) {
  // A negative number becomes a huge offset when converted, so it reads as 0 without a test of its
  // own.
  return ReadByte(p.world.FlagTable, flag);
}
inline void SetFlag(Program& p, int flag, std::uint8_t value) {
  // The sign is tested first because the cast would turn a negative number into a large one.
  if (flag >= 0 && static_cast<std::size_t>(flag) < p.world.FlagTable.size()) {
    p.world.FlagTable[flag] = value;
  }
}

}  // namespace pp
