#include "host/speaker_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace pp::host {
namespace {

using platform::Cycles;
using platform::kPitHz;
using platform::SpeakerEvent;

Cycles Seconds(double s) {
  return static_cast<Cycles>(s * kPitHz);
}

// Magnitude of the Hann-windowed DFT of samples [begin, end) at frequency hz.
double Magnitude(const std::vector<std::int16_t>& s, std::size_t begin, std::size_t end,
                 double hz) {
  std::complex<double> acc = 0;
  const double n_total = static_cast<double>(end - begin);
  for (std::size_t n = begin; n < end; ++n) {
    const double i = static_cast<double>(n - begin);
    const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / n_total);
    acc += window * s[n] * std::polar(1.0, -2 * std::numbers::pi * hz * i / kSampleRateHz);
  }
  return std::abs(acc);
}

int MaxStep(const std::vector<std::int16_t>& s, std::size_t begin, std::size_t end) {
  int worst = 0;
  for (std::size_t n = begin + 1; n < end; ++n) worst = std::max(worst, std::abs(s[n] - s[n - 1]));
  return worst;
}

TEST(SpeakerSynthTest, ToneHasItsPitch) {
  const std::vector<SpeakerEvent> events = {{0, 151.0}};
  const std::vector<std::int16_t> s = SynthesizeSpeaker(events, Seconds(1.0));
  ASSERT_EQ(s.size(), static_cast<std::size_t>(kSampleRateHz));
  // Rising zero crossings, placed between samples by interpolation.
  std::vector<double> rising;
  for (std::size_t n = 1; n < s.size(); ++n) {
    if (s[n - 1] < 0 && s[n] >= 0) {
      rising.push_back(static_cast<double>(n - 1) +
                       static_cast<double>(-s[n - 1]) / (s[n] - s[n - 1]));
    }
  }
  ASSERT_GT(rising.size(), 100u);
  const double periods = static_cast<double>(rising.size() - 1);
  const double hz = periods * kSampleRateHz / (rising.back() - rising.front());
  EXPECT_NEAR(hz, 151.0, 1.0);
  const double best = Magnitude(s, 0, s.size(), 151.0);
  // A square wave: odd harmonics, no even ones.
  EXPECT_GT(Magnitude(s, 0, s.size(), 453.0), best / 4);
  EXPECT_LT(Magnitude(s, 0, s.size(), 302.0), best / 100);
}

TEST(SpeakerSynthTest, HighToneHasNoAudibleAliases) {
  // 7123 Hz: a plain sampled square would fold its 5th and 7th harmonics to 12385 and 1861 Hz.
  const std::vector<SpeakerEvent> events = {{0, 7123.0}};
  const std::vector<std::int16_t> s = SynthesizeSpeaker(events, Seconds(0.5));
  const double tone = Magnitude(s, 0, s.size(), 7123.0);
  for (const double alias : {12385.0, 1861.0, 9939.0}) {
    EXPECT_LT(Magnitude(s, 0, s.size(), alias), tone / 1000) << alias;
  }
}

TEST(SpeakerSynthTest, SilenceIsZero) {
  const std::vector<SpeakerEvent> events = {{Seconds(0.1), 0.0}};
  const std::vector<std::int16_t> s = SynthesizeSpeaker(events, Seconds(0.2));
  ASSERT_EQ(s.size(), 9600u);
  for (const std::int16_t v : s) ASSERT_EQ(v, 0);
}

TEST(SpeakerSynthTest, StartAndStopAreRamped) {
  // 100 Hz from 0.1 s; stopped a quarter period after an edge, so no edge falls in the fade.
  const std::vector<SpeakerEvent> events = {{Seconds(0.1), 100.0}, {Seconds(0.2025), 0.0}};
  const std::vector<std::int16_t> s = SynthesizeSpeaker(events, Seconds(0.3));
  const std::size_t start = 4800;
  const std::size_t stop = 9720;
  // A square's own edge is a step of twice its amplitude; the fades move far less per sample.
  EXPECT_GT(MaxStep(s, start, stop), kToneAmplitude);
  EXPECT_LT(MaxStep(s, start - 20, start + 40), kToneAmplitude / 40);
  EXPECT_LT(MaxStep(s, stop - 20, stop + 120), kToneAmplitude / 40);
  // Quiet before the start and soon after the stop.
  EXPECT_EQ(MaxStep(s, 0, start - 20), 0);
  for (std::size_t n = stop + 200; n < s.size(); ++n) ASSERT_EQ(s[n], 0) << n;
  EXPECT_GT(std::abs(s[stop - 10]), kToneAmplitude * 9 / 10);
}

TEST(SpeakerSynthTest, StreamingMatchesOneRender) {
  const std::vector<SpeakerEvent> events = {
      {Seconds(0.01), 440.0}, {Seconds(0.05), 880.0}, {Seconds(0.08), 0.0}};
  const std::vector<std::int16_t> whole = SynthesizeSpeaker(events, Seconds(0.1));
  // Live use: events arrive as the machine reaches them, samples are pulled in odd pieces.
  SpeakerSynth synth;
  std::vector<std::int16_t> pieces;
  std::size_t next_event = 0;
  for (Cycles t = 0; t < Seconds(0.1); t += 7919) {
    while (next_event < events.size() && events[next_event].time <= t) {
      synth.Feed(std::span(&events[next_event], 1));
      ++next_event;
    }
    synth.Render(t, &pieces);
  }
  synth.Render(Seconds(0.1), &pieces);
  EXPECT_EQ(pieces, whole);
  EXPECT_EQ(synth.SamplesRendered(), whole.size());
}

TEST(SpeakerSynthTest, TunesOfShortAndLongNotesStreamAsOneRender) {
  // Notes cut by pieces that end mid-note, at an event, or within a fade; tones above hearing
  // and rests among them. Each piece must leave the wave where the next one takes it up.
  std::srand(31);
  for (int tune = 0; tune < 20; ++tune) {
    std::vector<SpeakerEvent> events;
    Cycles t = 0;
    for (int i = 0; i < 30; ++i) {
      t += static_cast<Cycles>(std::rand() % (kPitHz / 10));
      const int pick = std::rand() % 6;
      events.push_back({t, pick == 0 ? 0.0 : pick == 1 ? 21000.0 : 60.0 + std::rand() % 5000});
    }
    const Cycles until = t + Seconds(0.05);
    const std::vector<std::int16_t> whole = SynthesizeSpeaker(events, until);
    SpeakerSynth synth;
    std::vector<std::int16_t> pieces;
    std::size_t fed = 0;
    for (Cycles at = 0; at < until; at += 1 + static_cast<Cycles>(std::rand() % 3000)) {
      while (fed < events.size() && events[fed].time <= at)
        synth.Feed(std::span(&events[fed++], 1));
      synth.Render(at, &pieces);
    }
    synth.Feed(std::span(events).subspan(fed));
    synth.Render(until, &pieces);
    ASSERT_EQ(pieces, whole) << "tune " << tune;
  }
}

}  // namespace
}  // namespace pp::host
