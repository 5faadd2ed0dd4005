#include "host/speaker_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pp::host {
namespace {

// Each edge of the square is a step low-passed at 20 kHz (a Blackman-windowed sinc of
// kStepTaps samples), laid down at its own time between samples: the sound costs its edges,
// not a filter at every sample, and its aliases stay some 60 dB below the tone.
constexpr int kTaps = SpeakerSynth::kStepTaps;
constexpr int kPhases = 256;
constexpr double kPassbandHz = 20000.0;
// Tones are faded in and out over 1.4 ms: short enough to keep a note's attack crisp. The fade
// is a raised cosine, whose smooth ends leave no ripple of the band limit around silence.
constexpr int kRampSamples = 67;
// Above this the speaker is inaudible, and the band limit keeps nothing of it.
constexpr double kHighestToneHz = 20000.0;

// Row p: the differences of a unit step p / kPhases of a sample into sample 0, for samples 0
// to kTaps - 1 (the step's middle kTaps / 2 samples late), summing to exactly what they are
// meant to: 1.
struct StepTable {
  std::array<std::array<double, kTaps>, kPhases + 1> rows{};
  StepTable() {
    const double fc = kPassbandHz / kSampleRateHz;
    const double half = kTaps / 2.0;
    for (int p = 0; p <= kPhases; ++p) {
      const double at = static_cast<double>(p) / kPhases;
      double sum = 0;
      for (int k = 0; k < kTaps; ++k) {
        const double x = k - half - at + 1;
        const double sinc =
            x == 0 ? 2 * fc : std::sin(2 * std::numbers::pi * fc * x) / (std::numbers::pi * x);
        const double window = 0.42 + 0.5 * std::cos(std::numbers::pi * x / half) +
                              0.08 * std::cos(2 * std::numbers::pi * x / half);
        rows[p][k] = std::abs(x) < half ? sinc * window : 0.0;
        sum += rows[p][k];
      }
      for (double& v : rows[p]) v /= sum;
    }
  }
};

const StepTable& Steps() {
  static const StepTable table;
  return table;
}

// The first sample whose time (n cycles * kSampleRateHz / kPitHz, rounded down) is at or after
// t: events at t take effect there, and Render(t) stops before it.
std::uint64_t FirstSampleAt(platform::Cycles t) {
  const auto rate = static_cast<std::uint64_t>(kSampleRateHz);
  return (t * rate + platform::kPitHz - 1) / platform::kPitHz;
}

}  // namespace

void SpeakerSynth::Feed(std::span<const platform::SpeakerEvent> events) {
  pending_.insert(pending_.end(), events.begin(), events.end());
  NoteNextEvent();
}

void SpeakerSynth::NoteNextEvent() {
  next_event_at_ = pending_.empty() ? UINT64_MAX : FirstSampleAt(pending_.front().time);
}

void SpeakerSynth::AddStep(double at, double delta) {
  // Between two rows of the table, in proportion.
  const double place = std::clamp(at, 0.0, 1.0) * kPhases;
  const int row = std::min(static_cast<int>(place), kPhases - 1);
  const double weight = place - row;
  const std::array<double, kTaps>& a = Steps().rows[row];
  const std::array<double, kTaps>& b = Steps().rows[row + 1];
  const double da = delta * (1 - weight);
  const double db = delta * weight;
  for (std::size_t k = 0; k < kTaps; ++k) {
    deltas_[(samples_ + k) % kRing] += da * a[k] + db * b[k];
  }
  steps_until_ = samples_ + kTaps;
}

void SpeakerSynth::NextSample() {
  if (samples_ >= next_event_at_) {
    while (!pending_.empty() && FirstSampleAt(pending_.front().time) <= samples_) {
      const double hz = pending_.front().frequency_hz;
      target_hz_ = hz > 0 && hz <= kHighestToneHz ? hz : 0;
      pending_.pop_front();
    }
    NoteNextEvent();
  }
  if (target_hz_ > 0) {
    sounding_hz_ = target_hz_;
    ramp_ = std::min(kRampSamples, ramp_ + 1);
  } else if (ramp_ > 0) {
    --ramp_;
  }
  gain_ =
      ramp_ == kRampSamples ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * ramp_ / kRampSamples);
  if (gain_ == 0) {
    // The counter restarts with the next tone, so every note begins on the same edge.
    phase_ = 0;
  }
  // The fade's level change at the sample's start, then the square's edges inside it.
  double level = gain_ == 0 ? 0.0 : (phase_ < 0.5 ? gain_ : -gain_);
  if (level != level_) AddStep(0, level - level_);
  if (gain_ > 0) level = Edges(level, gain_, sounding_hz_ / kSampleRateHz);
  level_ = level;
}

inline double SpeakerSynth::Edges(double level, double gain, double dt) {
  const double end = phase_ + dt;
  if (phase_ < 0.5 && end >= 0.5) {
    AddStep((0.5 - phase_) / dt, -2 * gain);
    level = -gain;
  }
  if (end >= 1.0) {
    AddStep((1.0 - phase_) / dt, 2 * gain);
    level = gain;
  }
  phase_ = end >= 1.0 ? end - 1.0 : end;
  return level;
}

inline std::int16_t SpeakerSynth::TakeSample() {
  double& delta = deltas_[samples_ % kRing];
  level_sum_ += delta;
  delta = 0;
  ++samples_;
  // Rounded half away from zero, as std::round does, without the library call.
  const double scaled = std::clamp(level_sum_ * kToneAmplitude, -32768.0, 32767.0);
  return static_cast<std::int16_t>(scaled + (scaled < 0 ? -0.5 : 0.5));
}

void SpeakerSynth::RenderSteady(std::uint64_t stop, std::vector<std::int16_t>* out) {
  const std::size_t base = out->size();
  out->resize(base + (stop - samples_));
  std::int16_t* sample = out->data() + base;
  const double dt = sounding_hz_ / kSampleRateHz;
  // NextSample's sums at full strength, in the same order, so every sample is the same.
  while (samples_ < stop) {
    const double level = phase_ < 0.5 ? 1.0 : -1.0;
    if (level != level_) AddStep(0, level - level_);
    level_ = Edges(level, 1.0, dt);
    *sample++ = TakeSample();
  }
}

void SpeakerSynth::Render(platform::Cycles until, std::vector<std::int16_t>* out) {
  const std::uint64_t end = FirstSampleAt(until);
  while (samples_ < end) {
    // A tone at full strength up to its next change goes without the fades' work, which is
    // most of what a live host renders while a tune plays.
    if (ramp_ == kRampSamples && target_hz_ > 0 && sounding_hz_ == target_hz_ &&
        samples_ < next_event_at_) {
      RenderSteady(std::min(end, next_event_at_), out);
      continue;
    }
    // Silence with no step still sounding costs nothing.
    if (gain_ == 0 && target_hz_ == 0 && samples_ >= steps_until_ && samples_ < next_event_at_) {
      const std::uint64_t quiet = std::min(end, next_event_at_) - samples_;
      level_sum_ = 0;
      out->resize(out->size() + quiet, 0);
      samples_ += quiet;
      continue;
    }
    NextSample();
    out->push_back(TakeSample());
  }
}

std::vector<std::int16_t> SynthesizeSpeaker(std::span<const platform::SpeakerEvent> events,
                                            platform::Cycles until) {
  SpeakerSynth synth;
  synth.Feed(events);
  std::vector<std::int16_t> samples;
  samples.reserve(static_cast<std::size_t>(until * kSampleRateHz / platform::kPitHz + 1));
  synth.Render(until, &samples);
  return samples;
}

}  // namespace pp::host
