#pragma once
// The speaker's sound as one unbroken stream of 48 kHz samples in step with machine time. While
// the speaker is off and its last tone has died away, silence is counted out instead of
// synthesised, so a waiting game costs nothing here; the next tone starts a fresh synthesiser,
// which is in the state a long silence leaves the old one in, on the same clock: the stream is
// sample for sample the recording of the whole run.
#include <cstdint>
#include <span>
#include <vector>

#include "host/speaker_synth.h"
#include "platform/clock.h"
#include "platform/pit.h"

namespace pp::host {

class SpeakerStream {
 public:
  // The stream begins at machine time `start`; what sounded before is not heard.
  explicit SpeakerStream(platform::Cycles start);

  // Events in time order; appends the samples of machine time up to `now` to *out.
  void Feed(std::span<const platform::SpeakerEvent> events, platform::Cycles now,
            std::vector<std::int16_t>* out);
  bool idle() const { return idle_; }

 private:
  SpeakerSynth synth_;
  platform::Cycles synth_start_ = 0;
  std::uint64_t synth_start_sample_ = 0;
  bool idle_ = true;
  bool speaker_off_ = true;
  platform::Cycles off_since_ = 0;
  // Samples made so far, counted from machine time 0.
  std::uint64_t made_ = 0;
  std::vector<platform::SpeakerEvent> shifted_;
};

}  // namespace pp::host
