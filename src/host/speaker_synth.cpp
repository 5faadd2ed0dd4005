#include "host/speaker_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pp::host {
namespace {

// The square is made at four times the output rate and low-passed down, which keeps the
// polynomial step's residual aliases some 70 dB below the tone.
constexpr int kOversample = 4;
constexpr std::size_t kFilterTaps = 63;
constexpr double kOversampledHz = double{kSampleRateHz} * kOversample;
// Tones are faded in and out over 1.5 ms: short enough to keep a note's attack crisp.
constexpr double kRampSeconds = 0.0015;
constexpr double kRampStep = 1.0 / (kRampSeconds * kOversampledHz);
// Above this the speaker is inaudible, and the band limit keeps nothing of it.
constexpr double kHighestToneHz = 20000.0;
constexpr double kPassbandHz = 20000.0;

// The correction of a unit step at phase t for a phase step dt (the two-sample polynomial
// approximation of a band-limited step).
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Windowed-sinc low-pass at 20 kHz for the oversampled stream, Blackman window, unit DC gain.
std::vector<double> MakeDecimationFilter(std::size_t taps_count) {
  const int taps = static_cast<int>(taps_count);
  std::vector<double> h(taps_count);
  const double fc = kPassbandHz / kOversampledHz;
  const double centre = (taps - 1) / 2.0;
  double sum = 0;
  for (int i = 0; i < taps; ++i) {
    const double x = i - centre;
    const double sinc =
        x == 0 ? 2 * fc : std::sin(2 * std::numbers::pi * fc * x) / (std::numbers::pi * x);
    const double a = 2 * std::numbers::pi * i / (taps - 1);
    const double window = 0.42 - 0.5 * std::cos(a) + 0.08 * std::cos(2 * a);
    h[static_cast<std::size_t>(i)] = sinc * window;
    sum += h[static_cast<std::size_t>(i)];
  }
  for (double& v : h) v /= sum;
  return h;
}

// Machine time of oversampled value m, rounded down.
platform::Cycles OversampledTime(std::uint64_t m) {
  return m * platform::kPitHz / static_cast<std::uint64_t>(kOversampledHz);
}

// The first oversampled value whose time (OversampledTime, rounded down) is at or after t.
std::uint64_t FirstOversampledAt(platform::Cycles t) {
  const auto rate = static_cast<std::uint64_t>(kOversampledHz);
  return (t * rate + platform::kPitHz - 1) / platform::kPitHz;
}

platform::Cycles SampleTime(std::uint64_t n) {
  return n * platform::kPitHz / static_cast<std::uint64_t>(kSampleRateHz);
}

}  // namespace

SpeakerSynth::SpeakerSynth()
    : filter_(MakeDecimationFilter(kFilterTaps)), history_(2 * kFilterTaps, 0.0) {
  for (const double h : filter_) filter_sum_ += h;
}

void SpeakerSynth::Feed(std::span<const platform::SpeakerEvent> events) {
  pending_.insert(pending_.end(), events.begin(), events.end());
  NoteNextEvent();
}

void SpeakerSynth::NoteNextEvent() {
  next_event_at_ = pending_.empty() ? UINT64_MAX : FirstOversampledAt(pending_.front().time);
}

double SpeakerSynth::NextOversampled() {
  // An event takes effect at the first value at or after its time (next_event_at_).
  if (oversampled_++ >= next_event_at_) {
    const platform::Cycles now = OversampledTime(oversampled_ - 1);
    while (!pending_.empty() && pending_.front().time <= now) {
      const double hz = pending_.front().frequency_hz;
      target_hz_ = hz > 0 && hz <= kHighestToneHz ? hz : 0;
      pending_.pop_front();
    }
    NoteNextEvent();
  }
  if (target_hz_ > 0) {
    sounding_hz_ = target_hz_;
    gain_ = std::min(1.0, gain_ + kRampStep);
  } else if (gain_ > 0) {
    gain_ = std::max(0.0, gain_ - kRampStep);
  }
  if (gain_ == 0) {
    // The counter restarts with the next tone, so every note begins on the same edge.
    phase_ = 0;
    return 0;
  }
  const double dt = sounding_hz_ / kOversampledHz;
  double half = phase_ + 0.5;
  if (half >= 1.0) half -= 1.0;
  double value = (phase_ < 0.5 ? 1.0 : -1.0) + PolyBlep(phase_, dt) - PolyBlep(half, dt);
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return value * gain_;
}

void SpeakerSynth::Render(platform::Cycles until, std::vector<std::int16_t>* out) {
  while (SampleTime(samples_) < until) {
    for (int i = 0; i < kOversample; ++i) {
      const double value = NextOversampled();
      // Each value is written twice, so the newest kFilterTaps always lie side by side.
      history_[history_pos_] = value;
      history_[history_pos_ + kFilterTaps] = value;
      history_pos_ = history_pos_ + 1 == kFilterTaps ? 0 : history_pos_ + 1;
      same_values_ = value == last_value_ ? same_values_ + 1 : 1;
      last_value_ = value;
    }
    ++samples_;
    // Long silences, and the flat tops of a steady tone between its edges, cost no filtering:
    // the sum below would give exactly these (each product is +-h exactly, summed in order).
    if (same_values_ >= kFilterTaps) {
      if (last_value_ == 0) {
        out->push_back(0);
        continue;
      }
      if (last_value_ == 1.0 || last_value_ == -1.0) {
        const double scaled = std::round(last_value_ * filter_sum_ * kToneAmplitude);
        out->push_back(static_cast<std::int16_t>(std::clamp(scaled, -32768.0, 32767.0)));
        continue;
      }
    }
    // The filter is symmetric, so it meets the window oldest value first.
    const double* window = history_.data() + history_pos_;
    double acc = 0;
    for (std::size_t k = 0; k < kFilterTaps; ++k) acc += filter_[k] * window[k];
    const double scaled = std::round(acc * kToneAmplitude);
    out->push_back(static_cast<std::int16_t>(std::clamp(scaled, -32768.0, 32767.0)));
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
