#pragma once
// Tune files music<N>.bin: a 5-byte header, then up to 800 bytes of tune byte code.
#include <array>
#include <cstdint>

namespace pp {

inline constexpr std::uint16_t kTuneBytes = 800;

// The code ranges: 0x00..0x7F a length, 0x80..0x9F an octave (only 0x80..0x88 name one),
// 0xA0..0xBF the unit, 0xC0..0xDF a note (0xC0 rest, 0xC1..0xCF notes), 0xE0..0xFE a hold,
// 0xFF the restart.
inline constexpr std::uint8_t kTuneLastLength = 0x7F;
inline constexpr std::uint8_t kTuneOctave = 0x80;
inline constexpr std::uint8_t kTuneLastNamedOctave = 0x88;
inline constexpr std::uint8_t kTuneLastOctave = 0x9F;
inline constexpr std::uint8_t kTuneUnit = 0xA0;
inline constexpr std::uint8_t kTuneLastUnit = 0xBF;
inline constexpr std::uint8_t kTuneNote = 0xC0;
inline constexpr std::uint8_t kTuneLastNote = 0xDF;
inline constexpr std::uint8_t kTuneHold = 0xE0;
inline constexpr std::uint8_t kTuneLastHold = 0xFE;
inline constexpr std::uint8_t kTuneRestart = 0xFF;

// OctaveBase for the octave codes 0x80..0x88, by their low 5 bits.
inline constexpr std::array<std::uint16_t, 9> OctaveTable = {0, 48, 36, 0, 24, 0, 0, 0, 12};

}  // namespace pp
