#pragma once
// The PC speaker as sound: the timer's channel-2 events turned into 16-bit mono PCM at 48 kHz.
// The square wave is band-limited and every start and stop is faded over a short ramp, so high
// tones don't whistle with aliases and the speaker doesn't click.
#include <array>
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
  // The band-limited step's length in samples; the sound lags the events by half of it.
  static constexpr int kStepTaps = 24;

  // Events in time order. One that falls before what was already rendered takes effect at the
  // next sample.
  void Feed(std::span<const platform::SpeakerEvent> events);
  // Appends to *out the samples of machine time up to `until` (exclusive), so a live host pulls
  // exactly what its clock has reached.
  void Render(platform::Cycles until, std::vector<std::int16_t>* out);

  std::uint64_t SamplesRendered() const { return samples_; }

 private:
  // The square's edges and the fades' level changes as band-limited steps of `delta` at `at`
  // samples (0 to 1) into the sample being made.
  void AddStep(double at, double delta);
  void NextSample();
  // The square's edges inside the sample being made, at `gain` and `dt` cycles a sample, from
  // `level` at its start; returns the level at its end.
  double Edges(double level, double gain, double dt);
  // The sample's sum of the steps, moved on to the next sample.
  std::int16_t TakeSample();
  // Samples up to `stop` of a tone at full strength that does not change before it.
  void RenderSteady(std::uint64_t stop, std::vector<std::int16_t>* out);
  void NoteNextEvent();

  std::deque<platform::SpeakerEvent> pending_;
  // The sample at which the first pending event takes effect (none: the largest).
  std::uint64_t next_event_at_ = UINT64_MAX;
  // The steps' differences still to be summed, a ring from the sample being made onwards.
  static constexpr std::size_t kRing = 64;
  std::array<double, kRing> deltas_{};
  // The running sum of the differences: the band-limited wave itself.
  double level_sum_ = 0;
  // The last sample a step reaches: after it, with the speaker silent, the wave is exactly 0.
  std::uint64_t steps_until_ = 0;
  std::uint64_t samples_ = 0;
  double target_hz_ = 0;
  // The tone that sounds, kept while a stop fades out.
  double sounding_hz_ = 0;
  double phase_ = 0;
  // Samples into the fade (0 silent, kRampSamples at full strength), and the gain it gives.
  int ramp_ = 0;
  double gain_ = 0;
  // The unfiltered wave's level at the end of the last sample made.
  double level_ = 0;
};

// A whole recording at once: the sound of `events` from time 0 up to `until`.
std::vector<std::int16_t> SynthesizeSpeaker(std::span<const platform::SpeakerEvent> events,
                                            platform::Cycles until);

}  // namespace pp::host
