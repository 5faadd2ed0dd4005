// A known tune played on the timer tick, recorded through the host's speaker synthesis and WAV
// encoding, has the pitch and note lengths its codes give.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "host/speaker_synth.h"
#include "host/wav_writer.h"
#include "music/tune_fixture.h"

namespace pp::testing {
namespace {

constexpr double kSamplesPerTick =
    double{platform::kTickCycles} * host::kSampleRateHz / platform::kPitHz;

std::size_t TickSample(double tick) {
  return static_cast<std::size_t>(tick * kSamplesPerTick);
}

// Pitch from the rising zero crossings in [begin, end).
double Pitch(const std::vector<std::int16_t>& s, std::size_t begin, std::size_t end) {
  std::vector<double> rising;
  for (std::size_t n = begin + 1; n < end; ++n) {
    if (s[n - 1] < 0 && s[n] >= 0) {
      rising.push_back(static_cast<double>(n - 1) +
                       static_cast<double>(-s[n - 1]) / (s[n] - s[n - 1]));
    }
  }
  if (rising.size() < 2) return 0;
  return static_cast<double>(rising.size() - 1) * host::kSampleRateHz /
         (rising.back() - rising.front());
}

bool Loud(std::int16_t v) {
  return std::abs(v) > host::kToneAmplitude / 2;
}

// First loud sample at or after `from`, and the last loud one before `to`.
std::size_t FirstLoud(const std::vector<std::int16_t>& s, std::size_t from) {
  while (from < s.size() && !Loud(s[from])) ++from;
  return from;
}
std::size_t LastLoud(const std::vector<std::int16_t>& s, std::size_t to) {
  while (to > 0 && !Loud(s[to - 1])) --to;
  return to;
}

TEST_F(MusicTest, RecordedTuneHasItsPitchesAndLengths) {
  // 10 x 4 + 40 counts, 2 ticks each: entry 48 (2420 Hz), a rest, entry 24 (604 Hz), again.
  Play({0x0A, 0xA4, 0x81, 0xC1, 0xC0, 0x84, 0xC1, 0xFF});
  constexpr int kTicks = 9;
  for (int t = 0; t < kTicks; ++t) Tick();
  const std::vector<platform::SpeakerEvent> events = machine_.pit.TakeSpeakerEvents();
  const std::vector<std::uint8_t> wav = host::EncodeWav(
      host::SynthesizeSpeaker(events, kTicks * platform::kTickCycles), host::kSampleRateHz);
  ASSERT_GT(wav.size(), 44u);
  std::vector<std::int16_t> s;
  for (std::size_t i = 44; i + 1 < wav.size(); i += 2) {
    s.push_back(static_cast<std::int16_t>(wav[i] | (wav[i + 1] << 8)));
  }
  ASSERT_GE(s.size(), TickSample(kTicks));

  const double high = platform::kPitHz / 493.0;
  const double low = platform::kPitHz / 1976.0;
  EXPECT_NEAR(Pitch(s, TickSample(1.2), TickSample(2.8)), high, high * 0.002);
  EXPECT_NEAR(Pitch(s, TickSample(5.2), TickSample(6.8)), low, low * 0.002);
  // At tick 7 the restart code brings the first note back.
  EXPECT_NEAR(Pitch(s, TickSample(7.2), TickSample(8.8)), high, high * 0.002);

  // Each note and the rest take 2 ticks (109.8 ms) from the tick they begin in; the fades put
  // the half-loud points within a millisecond of the edges.
  const double tolerance = host::kSampleRateHz / 1000.0;
  EXPECT_EQ(FirstLoud(s, 0), FirstLoud(s, TickSample(0.5)));
  EXPECT_NEAR(static_cast<double>(FirstLoud(s, 0)), TickSample(1), tolerance);
  EXPECT_NEAR(static_cast<double>(LastLoud(s, TickSample(4))), TickSample(3), tolerance);
  EXPECT_NEAR(static_cast<double>(FirstLoud(s, TickSample(4))), TickSample(5), tolerance);
  for (std::size_t n = TickSample(3.1); n < TickSample(4.9); ++n) ASSERT_EQ(s[n], 0) << n;
}

}  // namespace
}  // namespace pp::testing
