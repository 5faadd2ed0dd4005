// The live sound stream: in step with machine time through silences and tones, and the very
// sound of synthesising the whole recording at once.
#include "host/speaker_stream.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace pp::host {
namespace {

using platform::Cycles;
using platform::MillisecondsToCycles;
using platform::SpeakerEvent;

TEST(SpeakerStreamTest, SilencesAndTonesStayInStepWithTheWholeRecording) {
  // Start-up time before the first poll, then tones with silences long enough to go idle
  // between them and short ones that don't.
  const Cycles start = MillisecondsToCycles(137);
  const std::vector<SpeakerEvent> events = {
      {MillisecondsToCycles(300), 440.0},  {MillisecondsToCycles(420), 0.0},
      {MillisecondsToCycles(900), 1000.0}, {MillisecondsToCycles(905), 0.0},
      {MillisecondsToCycles(911), 262.0},  {MillisecondsToCycles(1500), 3000.0},
      {MillisecondsToCycles(1600), 0.0},   {MillisecondsToCycles(2950), 523.0},
  };
  const Cycles end = MillisecondsToCycles(3100);

  SpeakerStream stream(start);
  std::vector<std::int16_t> live;
  std::size_t next = 0;
  bool went_idle = false;
  // Polls at uneven steps, each handing over the events that fell due since the last.
  for (Cycles now = start, step = 331; now < end; now += step, step = 331 + (step * 7) % 1900) {
    std::vector<SpeakerEvent> due;
    while (next < events.size() && events[next].time <= now) due.push_back(events[next++]);
    stream.Feed(due, now, &live);
    went_idle = went_idle || (stream.idle() && now > MillisecondsToCycles(420));
  }
  stream.Feed({}, end, &live);
  EXPECT_TRUE(went_idle) << "the long silences are counted out";

  std::vector<std::int16_t> whole = host::SynthesizeSpeaker(events, end);
  const std::size_t skipped = start * kSampleRateHz / platform::kPitHz;
  ASSERT_EQ(live.size(), whole.size() - skipped) << "no sample gained or lost";
  // Sample for sample: no click where a silence was counted out, no tone shifted.
  const std::vector<std::int16_t> heard(whole.begin() + static_cast<std::ptrdiff_t>(skipped),
                                        whole.end());
  EXPECT_TRUE(live == heard) << "the live stream differs from the recording";
  // The stream ends in the tone that started at 2950 ms.
  EXPECT_NE(live.back(), 0);
}

}  // namespace
}  // namespace pp::host
