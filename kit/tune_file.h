#pragma once
// Tune files music<N>.bin: a 5-byte header, then up to 800 bytes of tune byte code.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "format/tune_file.h"
#include "kit/result.h"

namespace pp::kit {

// Checks what keeps the player from hanging or reading past the tune: a restart code, a note or
// hold before the first one (else a tick would run control codes for ever), and only octave
// codes 0x80..0x88 on the way there.
Status CheckTune(std::span<const std::uint8_t> code);

// Fails when the code passes kTuneBytes or CheckTune fails.
Result<std::vector<std::uint8_t>> WriteTuneFile(std::span<const std::uint8_t> code);
// The code bytes behind the header, as far as the engine reads them; not checked (see
// CheckTune). Fails when the header is cut off.
Result<std::vector<std::uint8_t>> ReadTuneFile(std::span<const std::uint8_t> file);

}  // namespace pp::kit
