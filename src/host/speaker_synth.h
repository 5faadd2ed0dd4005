#pragma once
// The PC speaker as sound: the timer's channel-2 events turned into 16-bit mono PCM at 48 kHz.
// The square wave is band-limited and every start and stop is faded over a short ramp, so high
// tones don't whistle with aliases and the speaker doesn't click.
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "platform/clock.h"
#include "platform/pit.h"

namespace pp::host {

inline constexpr int kSampleRateHz = 48000;
// Peak of a steady tone, a quarter of full scale, leaving room for the band limit's overshoot.
inline constexpr int kToneAmplitude = 8192;

class SpeakerSynth {
 public:
  SpeakerSynth();

  // Events in time order. One that falls before what was already rendered takes effect at the
  // next sample.
  void Feed(std::span<const platform::SpeakerEvent> events);
  // Appends to *out the samples of machine time up to `until` (exclusive), so a live host pulls
  // exactly what its clock has reached.
  void Render(platform::Cycles until, std::vector<std::int16_t>* out);

  std::uint64_t SamplesRendered() const { return samples_; }

 private:
  double NextOversampled();
  // The oversampled value at which the first pending event takes effect (none: the largest).
  void NoteNextEvent();

  std::deque<platform::SpeakerEvent> pending_;
  std::vector<double> filter_;
  // The newest oversampled values: a ring of the filter's length, kept twice over.
  std::vector<double> history_;
  std::size_t history_pos_ = 0;
  std::uint64_t next_event_at_ = UINT64_MAX;
  // How many of the newest oversampled values in a row were last_value_: a window of one value
  // filters to that value times the filter's sum, with no sum to make.
  std::size_t same_values_ = 0;
  double last_value_ = 0;
  // The filter's taps summed in order: a window all +1 filters to exactly this, all -1 to -this.
  double filter_sum_ = 0;
  std::uint64_t samples_ = 0;
  std::uint64_t oversampled_ = 0;
  double target_hz_ = 0;
  // The tone that sounds, kept while a stop fades out.
  double sounding_hz_ = 0;
  double phase_ = 0;
  double gain_ = 0;
};

// A whole recording at once: the sound of `events` from time 0 up to `until`.
std::vector<std::int16_t> SynthesizeSpeaker(std::span<const platform::SpeakerEvent> events,
                                            platform::Cycles until);

}  // namespace pp::host
