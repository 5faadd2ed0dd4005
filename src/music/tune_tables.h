#pragma once
// The tune byte code's constant tables and code ranges.
#include <array>
#include <cstdint>

#include "format/tune_file.h"

namespace pp {

// Channel-2 divisors of the equal-tempered notes, a semitone lower at each entry: entry i sounds
// 1193182 / (about 7040 x 2^((2 - i) / 12)) Hz, entry 0 151 Hz, entry 62 5424 Hz.
inline constexpr std::array<std::uint16_t, 96> NoteDivisorTable = {
    7902, 7458, 7040, 6644, 6271, 5919, 5587, 5274, 4978, 4699, 4435, 4186,  //
    3951, 3729, 3520, 3322, 3136, 2960, 2794, 2637, 2489, 2349, 2217, 2093,  //
    1976, 1865, 1760, 1661, 1568, 1480, 1397, 1318, 1245, 1175, 1109, 1046,  //
    987,  932,  880,  830,  783,  739,  698,  659,  622,  587,  554,  523,   //
    493,  466,  440,  415,  391,  369,  349,  329,  311,  293,  277,  261,   //
    246,  233,  220,  207,  195,  184,  174,  164,  155,  146,  138,  130,   //
    123,  116,  110,  103,  97,   92,   87,   82,   77,   73,   69,   65,    //
    61,   58,   55,   51,   48,   46,   43,   41,   38,   36,   34,   32};

// TuneBlock: 56 paragraphs.
inline constexpr std::uint16_t kTuneBlockParagraphs = 56;

// Counts one tick removes from NoteCountdown at most; also what every note adds to its length.
inline constexpr std::uint16_t kCountsPerTick = 40;

}  // namespace pp
