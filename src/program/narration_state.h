#pragma once
// The words being told to the host (interaction/narration.h). The host's view only: nothing of
// the game reads it, and saves and replays know nothing of it.
#include <cstdint>
#include <string>
#include <vector>

#include "program/text_state.h"
#include "platform/narration.h"

namespace pp {

// The rows of a text as its characters land in cells.
struct TextLines {
  std::vector<std::string> lines;
  CellPosition first;
  CellPosition next;  // where the next character of the same line would go
};

struct NarrationState {
  // Open Begin calls; the outermost one names the place and ends the text.
  int depth = 0;
  platform::TextPlace place = platform::TextPlace::kTextWindow;
  TextLines text;
  // The last pointer place told, so a move within a zone's cells is told but not a repeat.
  bool pointer_told = false;
  platform::PointerPlace pointer;
  // The live zones last told.
  bool zones_told = false;
  std::vector<platform::LiveZone> zones;
};

}  // namespace pp
