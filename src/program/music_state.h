#pragma once
// The tune player's state, shared between the main program and the timer-tick handler.
#include <cstdint>
#include <span>

#include "platform/clock.h"

namespace pp {

struct MusicState {
  // The handler plays only while this is exactly 1.
  std::uint16_t MusicEnabled = 0;
  // Offset in TuneBlock of the next code to read.
  std::uint16_t TunePosition = 0;
  // Counts left before the next code is read; a tick removes at most 40.
  std::uint16_t NoteCountdown = 1;
  // Set only by the tune's codes, so they carry over a restart, a MusicOff and an episode change.
  std::uint8_t NoteLength = 0;
  std::uint8_t LengthUnit = 0;
  // The NoteDivisorTable entry that note 1 uses.
  std::uint16_t OctaveBase = 0;
  // The 1Ch vector found at installation, put back on removal.
  platform::InterruptVector SavedTickVector;
  // 56 paragraphs of conventional memory; the tune's byte code starts at its offset 0.
  std::uint16_t TuneSegment = 0;
  std::span<std::uint8_t> TuneBlock;
};

}  // namespace pp
