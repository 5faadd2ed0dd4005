#include "host/speaker_stream.h"

#include <algorithm>

namespace pp::host {
namespace {

// A fresh synthesiser starts on a sample whose time, and whose oversampled values' times, are
// whole cycles, so its clock ticks exactly as one running since time 0 would: 24000 samples
// (half a second) is 1193182 / 2 cycles.
constexpr std::uint64_t kAlignSamples = kSampleRateHz / 2;
// A stopped tone's fade and the band limit's tail are over well within this.
constexpr platform::Cycles kSettleCycles = platform::MillisecondsToCycles(10);

std::uint64_t SampleAt(platform::Cycles t) {
  return t * static_cast<std::uint64_t>(kSampleRateHz) / platform::kPitHz;
}
platform::Cycles TimeOfSample(std::uint64_t s) {
  return s * platform::kPitHz / static_cast<std::uint64_t>(kSampleRateHz);
}

}  // namespace

SpeakerStream::SpeakerStream(platform::Cycles start) : made_(SampleAt(start)) {}

void SpeakerStream::Feed(std::span<const platform::SpeakerEvent> events, platform::Cycles now,
                         std::vector<std::int16_t>* out) {
  if (idle_ && !events.empty()) {
    idle_ = false;
    synth_ = SpeakerSynth();
    synth_start_sample_ = made_ - made_ % kAlignSamples;
    synth_start_ = TimeOfSample(synth_start_sample_);
    // The silence from there to what was already made, made again and dropped.
    std::vector<std::int16_t> again;
    synth_.Render(TimeOfSample(made_) - synth_start_, &again);
  }
  if (!events.empty()) {
    speaker_off_ = events.back().frequency_hz == 0.0;
    off_since_ = events.back().time;
    shifted_.clear();
    for (const platform::SpeakerEvent& e : events) {
      shifted_.push_back({e.time > synth_start_ ? e.time - synth_start_ : 0, e.frequency_hz});
    }
    synth_.Feed(shifted_);
  }
  if (idle_) {
    const std::uint64_t until = SampleAt(now);
    if (until > made_) out->resize(out->size() + (until - made_), 0);
    made_ = std::max(made_, until);
    return;
  }
  if (now <= synth_start_) return;
  synth_.Render(now - synth_start_, out);
  made_ = synth_start_sample_ + synth_.SamplesRendered();
  if (speaker_off_ && now > off_since_ + kSettleCycles) idle_ = true;
}

}  // namespace pp::host
