#pragma once
// The tune notation: notes by name and octave (c1 is the player's lowest note), rests, lengths
// and units, holds, repeats and raw codes, compiled to the tune byte code and written back.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/result.h"

namespace pp::kit {

// The byte code of a tune (without the file header), ended by the restart code unless the
// source has a restart of its own. Errors read "FILE:LINE: ...", also for a tune past the 800
// bytes the engine reads.
Result<std::vector<std::uint8_t>> CompileTune(std::string_view source, std::string_view file);

// Notation that CompileTune turns back into exactly these bytes.
std::string TuneNotation(std::span<const std::uint8_t> code);

}  // namespace pp::kit
