#pragma once
// Colour files E, C, A, T and H, named by their adapter's letter: 64 bytes, ColourTable 0 then
// ColourTable 1, each 16 ColourPairs (first colour, second colour) for picture colours 0..15; a
// colour 0..15 per byte.
#include <cstddef>

namespace pp {

// The adapter letters, each also the name of that adapter's colour file.
inline constexpr const char* kAdapterLetters = "ECATH";

inline constexpr std::size_t kColourFileBytes = 64;
inline constexpr int kColourTables = 2;
inline constexpr int kPictureColours = 16;
static_assert(kColourTables * kPictureColours * 2 == kColourFileBytes);

}  // namespace pp
