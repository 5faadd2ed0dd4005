/*
 * Expands an episode's world file into the person, animation, zone and state tables, and applies
 * the effect bytes that set and clear flags. LoadWorld calls OpenWorldFile, which fills
 * WorldBuffer and resets the expander, then draws the tables one after another from the same
 * stream through NextWorldByte. The tables have no markers between them, so their order and sizes
 * must match the file.
 */
#include "story/world.h"

#include <algorithm>

#include "format/file_names.h"
#include "format/story_numbers.h"
#include "interaction/disk_error.h"
#include "interaction/input.h"
#include "program/world_records.h"

namespace pp {
namespace {

// A zero run may still be owed after the last byte is read, so the stream ends only when both are
// used up.
bool StreamEnded(const WorldState& world) {
  return world.world_read_position >= world.world_bytes_read && world.world_zeros_pending == 0;
}

}  // namespace

void OpenWorldFile(Program& p) {
  const auto name = kWorldName.With(p.story.EpisodeNumber);
  platform::DosResult opened = p.machine.files.Open(name.data(), platform::DosAccess::kRead);
  // Comes back only once the file opens; there is no way out of the prompt here.
  while (!opened.ok()) {
    p.display.Driver.ClearTextWindow(p);
    ShowDiskError(p);
    WaitKey(p);
    opened = p.machine.files.Open(name.data(), platform::DosAccess::kRead);
  }
  WorldState& world = p.world;
  const std::size_t room = std::min(kWorldReadBytes, world.WorldBuffer.size());
  const platform::DosResult read =
      p.machine.files.Read(opened.value, world.WorldBuffer.first(room));
  p.machine.files.Close(opened.value);
  world.world_read_position = 0;
  world.world_zeros_pending = 0;
  // A failed read counts as an empty stream, so the tables keep what they held.
  world.world_bytes_read =
      read.ok() ? static_cast<std::uint16_t>(std::min<std::size_t>(read.value, room)) : 0;
}

std::uint8_t NextWorldByte(Program& p) {
  WorldState& world = p.world;
  if (world.world_zeros_pending != 0) {
    --world.world_zeros_pending;
    return 0;
  }
  // Past the bytes read the stream holds nothing more; the buffer's stale rest is never read.
  if (world.world_read_position >= world.world_bytes_read) return 0;
  // Bytes 5, 0, 3, 7 expand to 5, 0, 0, 0, 7: the first zero is returned with the count, the other
  // two stay pending.
  const std::uint8_t byte = world.WorldBuffer[world.world_read_position++];
  if (byte != 0) return byte;
  // A 0 that ends the bytes read has no count behind it and stands for one zero only.
  if (world.world_read_position >= world.world_bytes_read) return 0;
  const std::uint8_t count = world.WorldBuffer[world.world_read_position++];
  // A count of 0 leaves 255 pending: 256 zeros in all.
  world.world_zeros_pending = static_cast<std::uint8_t>(count - 1);
  return 0;
}

void ReadWorldBytes(Program& p, std::span<std::uint8_t> destination, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (StreamEnded(p.world)) return;
    const std::uint8_t byte = NextWorldByte(p);
    if (i < destination.size()) destination[i] = byte;
  }
}

void LoadWorld(Program& p, std::uint8_t keepPersons) {
  OpenWorldFile(p);
  if (keepPersons == 1) {
    // The persons must be expanded to be passed over, as their packed length varies and a zero run
    // may reach into the next table.
    for (std::size_t i = 0; i < kPersonTableBytes; ++i) NextWorldByte(p);
  } else {
    ReadWorldBytes(p, p.world.PersonTable, kPersonTableBytes);
  }
  ReadWorldBytes(p, p.world.AnimationTable, kAnimationCount * kAnimationRecordBytes);
  ReadWorldBytes(p, p.world.ZoneTable, kZoneCount * kZoneRecordBytes);
  ReadWorldBytes(p, p.world.StateTable, kStateCount * kStateRecordBytes);
}

void ApplyEffect(Program& p, std::uint8_t v) {
  if (v == 0) return;
  // Effect 7 sets flag 7 and effect 57 clears it.
  if (v < kFirstClearingEffect) {
    SetFlag(p, v, 1);
  } else {
    SetFlag(p, v - kFirstClearingEffect, 0);
  }
}

}  // namespace pp
