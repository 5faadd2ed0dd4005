/*
 * Turns a record number and a field's byte offset into a place in one of the world tables, and
 * reads or writes there. The record accessors first check the number, then read through ReadByte
 * or ReadSigned16, which check the place against the table's real size, so a table whose span is
 * still empty reads as 0 too. Nothing is cached: a write is seen by the next read.
 */
#pragma once
// Field access to the world tables' records, which keep the world file's byte layout in their
// heap blocks. Record numbers out of range read as 0 and are not written.
#include <cstddef>
#include <cstdint>
#include <span>

#include "format/world_records.h"
#include "program/program.h"

namespace pp {

inline std::uint8_t ReadByte(std::span<const std::uint8_t> table, std::size_t offset) {
  return offset < table.size() ? table[offset] : 0;
}
// Low byte first: the bytes FE FF make 0xFFFE, returned as -2. A word whose second byte would fall
// behind the table reads as 0.
inline std::int16_t ReadSigned16(std::span<const std::uint8_t> table, std::size_t offset) {
  if (offset + 1 >= table.size()) return 0;
  return static_cast<std::int16_t>(table[offset] | (table[offset + 1] << 8));
}

// Person numbers are 1 to 20.
inline std::uint8_t PersonField(const Program& p, int person, std::size_t field) {
  if (person < 1 || person > kPersonCount) return 0;
  // Persons count from 1, so with records of 4 bytes person 3 starts at offset 8.
  return ReadByte(p.world.PersonTable, (person - 1) * kPersonRecordBytes + field);
}
inline void SetPersonField(Program& p, int person, std::size_t field, std::uint8_t value) {
  if (person < 1 || person > kPersonCount) return;
  const std::size_t offset = (person - 1) * kPersonRecordBytes + field;
  if (offset < p.world.PersonTable.size()) p.world.PersonTable[offset] = value;
}

// Zones count from 0, unlike persons.
inline std::int16_t ZoneCoordinate(const Program& p, int zone, std::size_t field) {
  if (zone < 0 || zone >= kZoneCount) return 0;
  return ReadSigned16(p.world.ZoneTable, zone * kZoneRecordBytes + field);
}
inline std::uint8_t ZoneItem(const Program& p, int zone, int item) {
  if (zone < 0 || zone >= kZoneCount || item < 0 || item >= kZoneItemCount) return 0;
  return ReadByte(p.world.ZoneTable, zone * kZoneRecordBytes + kZoneItems + item);
}

// State indices are 0 to 109.
inline bool StateInTable(int state) {
  return state >= 0 && state < kStateCount;
}
// The story's CurrentState can lie outside the table, hence the index check; the field check keeps
// a large offset from reading the next state's record.
inline std::uint8_t StateField(const Program& p, int state, std::size_t field) {
  if (!StateInTable(state) || field >= kStateRecordBytes) return 0;
  return ReadByte(p.world.StateTable, state * kStateRecordBytes + field);
}
inline std::int16_t StateWord(const Program& p, int state, std::size_t field) {
  if (!StateInTable(state) || field + 1 >= kStateRecordBytes) return 0;
  return ReadSigned16(p.world.StateTable, state * kStateRecordBytes + field);
}

// A negative flag turns into a huge offset in ReadByte's size_t, so it reads as 0.
inline std::uint8_t Flag(const Program& p, int flag) {
  return ReadByte(p.world.FlagTable, flag);
}
inline void SetFlag(Program& p, int flag, std::uint8_t value) {
  if (flag >= 0 && static_cast<std::size_t>(flag) < p.world.FlagTable.size()) {
    p.world.FlagTable[flag] = value;
  }
}

}  // namespace pp
