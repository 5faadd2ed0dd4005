/*
 * Turns a World into file bytes and back through two layers: the Transfer routines lay the tables
 * out flat, and zero-run coding shortens the result. Writing goes through WorldTableBytes and then
 * CompressZeroRuns; reading undoes them in reverse with ExpandZeroRuns and WorldFromTableBytes.
 * Both directions must visit persons, animations, zones and states in the same order, because the
 * bytes carry no table markers.
 */
#include "kit/world_file.h"

#include <algorithm>
#include <string>

#include "kit/byte_io.h"

namespace pp::kit {

// The bytes 5 0 0 0 7 become 5 0 3 7. A lone zero grows to two bytes, so the output can be longer
// than the input.
std::vector<std::uint8_t> CompressZeroRuns(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] != 0) {
      out.push_back(bytes[i++]);
      continue;
    }
    // A run stops at 256 zeros, the most one count byte can express: 300 zeros come out as 0 0 0
    // 44.
    std::size_t run = 0;
    while (i + run < bytes.size() && bytes[i + run] == 0 && run < 256) ++run;
    out.push_back(0);
    // A count of 0 stands for 256 zeros.
    out.push_back(static_cast<std::uint8_t>(run & 0xFF));
    i += run;
  }
  return out;
}

Result<std::vector<std::uint8_t>> ExpandZeroRuns(std::span<const std::uint8_t> compressed,
                                                 std::size_t limit) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < compressed.size() && out.size() < limit; ++i) {
    if (compressed[i] != 0) {
      out.push_back(compressed[i]);
      continue;
    }
    if (i + 1 >= compressed.size()) {
      return Error{"zero-run marker at byte " + std::to_string(i) + " has no count byte"};
    }
    // Moves i onto the count byte, so that the loop's own step then passes it.
    const std::size_t count = compressed[++i] == 0 ? 256 : compressed[i];
    // The loop condition keeps out.size() below limit here, so the subtraction cannot wrap.
    out.insert(out.end(), std::min(count, limit - out.size()), 0);
  }
  return out;
}

std::vector<std::uint8_t> WorldTableBytes(const World& world) {
  ByteWriter w;
  TransferPersonTable(w, world.persons);
  for (const auto& r : world.animations) TransferAnimationRecord(w, r);
  for (const auto& r : world.zones) TransferZoneRecord(w, r);
  for (const auto& r : world.states) TransferStateRecord(w, r);
  return w.Take();
}

Result<World> WorldFromTableBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kWorldTablesBytes) {
    return Error{"world tables are " + std::to_string(bytes.size()) + " bytes, short of " +
                 std::to_string(kWorldTablesBytes)};
  }
  World world;
  ByteReader r(bytes.first(kWorldTablesBytes));
  TransferPersonTable(r, world.persons);
  for (auto& rec : world.animations) TransferAnimationRecord(r, rec);
  for (auto& rec : world.zones) TransferZoneRecord(r, rec);
  for (auto& rec : world.states) TransferStateRecord(r, rec);
  return world;
}

Result<std::vector<std::uint8_t>> WriteWorldFile(const World& world) {
  const std::vector<std::uint8_t> tables = WorldTableBytes(world);
  std::vector<std::uint8_t> file = CompressZeroRuns(tables);
  // Checked on the compressed size, since ReadWorldFile ignores whatever lies past this many
  // bytes.
  if (file.size() > kWorldReadBytes) {
    return Error{"world file compresses to " + std::to_string(file.size()) +
                 " bytes; the engine reads only " + std::to_string(kWorldReadBytes)};
  }
  return file;
}

Result<World> ReadWorldFile(std::span<const std::uint8_t> file) {
  // The cut can separate a zero from its count byte; if the tables are not full by then,
  // ExpandZeroRuns reports it as an error.
  auto expanded =
      ExpandZeroRuns(file.first(std::min(file.size(), kWorldReadBytes)), kWorldTablesBytes);
  if (!expanded) return Error{"world file: " + expanded.error()};
  auto world = WorldFromTableBytes(*expanded);
  if (!world) return Error{"world file: " + world.error()};
  return world;
}

}  // namespace pp::kit
