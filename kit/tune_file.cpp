/*
 * Checks tune byte code and converts it to and from its file form: WriteTuneFile puts a header of
 * zeros before code that passed CheckTune, and ReadTuneFile drops the header again.
 */
#include "kit/tune_file.h"

#include <algorithm>
#include <string>

#include "kit/file_names.h"

namespace pp::kit {

Status CheckTune(std::span<const std::uint8_t> code) {
  bool sounds = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const std::uint8_t c = code[i];
    // Checking ends at the first restart, so bytes behind it are not looked at.
    if (c == kTuneRestart) {
      if (!sounds) return Error{"tune restarts at byte " + std::to_string(i) + " before any note"};
      return Ok();
    }
    if (c > kTuneLastNamedOctave && c < kTuneUnit) {
      return Error{"octave code " + std::to_string(c) + " at byte " + std::to_string(i) +
                   " is outside the octave table"};
    }
    // A rest counts as well, since its code is kTuneNote itself.
    if (c >= kTuneNote) sounds = true;
  }
  return Error{"tune has no restart code"};
}

Result<std::vector<std::uint8_t>> WriteTuneFile(std::span<const std::uint8_t> code) {
  if (code.size() > kTuneBytes) {
    return Error{"tune of " + std::to_string(code.size()) + " bytes; the engine reads " +
                 std::to_string(kTuneBytes)};
  }
  if (auto s = CheckTune(code); !s) return Error{s.error()};
  std::vector<std::uint8_t> out(kFileHeaderBytes, 0);
  out.insert(out.end(), code.begin(), code.end());
  return out;
}

Result<std::vector<std::uint8_t>> ReadTuneFile(std::span<const std::uint8_t> file) {
  if (file.size() < kFileHeaderBytes) return Error{"tune file header cut off"};
  // Bytes past kTuneBytes are dropped, and a file of just the header gives empty code.
  const auto code = file.subspan(kFileHeaderBytes,
                                 std::min<std::size_t>(file.size() - kFileHeaderBytes, kTuneBytes));
  return std::vector<std::uint8_t>(code.begin(), code.end());
}

}  // namespace pp::kit
