#pragma once
// The colour files, one for each adapter, named by its letter (format/adapters.h): 64 bytes,
// ColourTable 0 then ColourTable 1, each 16 ColourPairs (first colour, second colour) for picture
// colours 0..15; a colour 0..15 per byte.
#include <cstddef>

namespace pp {

inline constexpr std::size_t kColourFileBytes = 64;
inline constexpr int kColourTables = 2;
inline constexpr int kPictureColours = 16;
static_assert(kColourTables * kPictureColours * 2 == kColourFileBytes);

}  // namespace pp
