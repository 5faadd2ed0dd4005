#pragma once
// The world file str<N>.dat: PersonTable, AnimationTable, ZoneTable and StateTable in that order,
// zero-run compressed (a byte other than 0 stands for itself; 0 then n stands for n zeros, n = 0
// meaning 256).
#include <cstddef>

#include "format/world_records.h"

namespace pp {

inline constexpr std::size_t kWorldTablesBytes =
    kPersonTableBytes + kAnimationCount * kAnimationRecordBytes + kZoneCount * kZoneRecordBytes +
    kStateCount * kStateRecordBytes;
// The engine reads at most this many bytes of a world file, in one DOS read into WorldBuffer.
inline constexpr std::size_t kWorldReadBytes = 2000;

}  // namespace pp
