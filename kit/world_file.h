#pragma once
// The world file str<N>.dat: the four world tables of an episode, zero-run compressed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "format/world_file.h"
#include "kit/result.h"
#include "kit/world_records.h"

namespace pp::kit {

struct World {
  PersonTable persons{};
  std::array<AnimationRecord, kAnimationCount> animations{};
  std::array<ZoneRecord, kZoneCount> zones{};
  std::array<StateRecord, kStateCount> states{};
  bool operator==(const World&) const = default;
};

// A byte other than 0 stands for itself; 0 then n stands for n zeros, n = 0 meaning 256.
std::vector<std::uint8_t> CompressZeroRuns(std::span<const std::uint8_t> bytes);
// Expands until the input ends or limit bytes are out (the rest of a run that passes the limit is
// dropped, as the engine stops reading once its tables are full). Fails on a 0 with no count
// byte behind it.
Result<std::vector<std::uint8_t>> ExpandZeroRuns(
    std::span<const std::uint8_t> compressed,
    std::size_t limit = std::numeric_limits<std::size_t>::max());

std::vector<std::uint8_t> WorldTableBytes(const World& world);
// Fails unless at least kWorldTablesBytes bytes are given; bytes beyond them are not read.
Result<World> WorldFromTableBytes(std::span<const std::uint8_t> bytes);

// Fails when the compressed tables do not fit in kWorldReadBytes bytes.
Result<std::vector<std::uint8_t>> WriteWorldFile(const World& world);
// Reads only the first kWorldReadBytes bytes, as the engine does; fails when they do not expand
// to all four tables.
Result<World> ReadWorldFile(std::span<const std::uint8_t> file);

}  // namespace pp::kit
