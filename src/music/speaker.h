#pragma once
// The PC speaker, driven by channel 2 of the timer.
#include <cstdint>

#include "program/program.h"

namespace pp {

// Sounds 1193182 / divisor Hz: a NoteDivisorTable entry.
void SpeakerTone(Program& p, std::uint16_t divisor);
void SpeakerOff(Program& p);

}  // namespace pp
