#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "host/wall_pacer.h"

namespace pp::host {
namespace {

using Clock = WallPacer::Clock;
using std::chrono::milliseconds;

constexpr platform::Cycles Ms(std::uint64_t ms) {
  return platform::MillisecondsToCycles(ms);
}

TEST(WallPacerTest, SleepsOnlyOnceTheMachineLeadsByMoreThanItMay) {
  struct Case {
    std::uint64_t machine_ms;  // machine time, against 1000 ms on the wall clock
    bool quiet;
    milliseconds sleep;  // 0: goes on
    milliseconds quiet_lead = WallPacer::kQuietLead;
    milliseconds sound_lead = WallPacer::kLead;
  };
  const Case cases[] = {
      {1000, false, milliseconds(0)},
      {1019, false, milliseconds(0)},
      {1030, false, milliseconds(30)},
      {1030, true, milliseconds(0)},
      {1249, true, milliseconds(0)},
      {1300, true, milliseconds(300)},
      {950, false, milliseconds(0)},
      // A host that asks for a longer quiet lead; the lead while something sounds stays.
      {1300, true, milliseconds(0), milliseconds(1000)},
      {1999, true, milliseconds(0), milliseconds(1000)},
      {2100, true, milliseconds(1100), milliseconds(1000)},
      {1030, false, milliseconds(30), milliseconds(1000)},
      // And one that lets the machine lead further while it sounds.
      {1044, false, milliseconds(0), WallPacer::kQuietLead, milliseconds(45)},
      {1050, false, milliseconds(50), WallPacer::kQuietLead, milliseconds(45)},
      {1200, true, milliseconds(0), WallPacer::kQuietLead, milliseconds(45)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine_ms);
    WallPacer pacer(c.quiet_lead, c.sound_lead);
    const Clock::time_point start{};
    EXPECT_EQ(pacer.SleepFor(Ms(5000), start, c.quiet), Clock::duration::zero());
    const Clock::duration sleep =
        pacer.SleepFor(Ms(5000 + c.machine_ms), start + milliseconds(1000), c.quiet);
    const double sleep_ms = std::chrono::duration<double, std::milli>(sleep).count();
    EXPECT_NEAR(sleep_ms, static_cast<double>(c.sleep.count()), 0.01);
  }
}

TEST(WallPacerTest, NoSleepIsDueBeforeTheTimeItSays) {
  for (const bool quiet : {false, true}) {
    SCOPED_TRACE(quiet);
    WallPacer pacer(milliseconds(1000));
    const Clock::time_point start{};
    pacer.SleepFor(0, start, quiet);
    const platform::Cycles until = pacer.NoSleepBefore(Ms(5), start, quiet);
    // Up to that machine time, on a wall clock standing still, no sleep; just past it, one.
    EXPECT_EQ(pacer.SleepFor(until, start, quiet), Clock::duration::zero());
    EXPECT_GT(pacer.SleepFor(until + Ms(1), start, quiet), Clock::duration::zero());
  }
}

TEST(WallPacerTest, FarBehindOrRebasedTheWallClockIsTakenAsItIs) {
  WallPacer pacer;
  const Clock::time_point start{};
  pacer.SleepFor(0, start, false);
  // Stopped for two seconds: no race to catch up, and from then on the lead counts again.
  EXPECT_EQ(pacer.SleepFor(Ms(100), start + milliseconds(2100), false), Clock::duration::zero());
  EXPECT_GT(pacer.SleepFor(Ms(150), start + milliseconds(2100), false), milliseconds(49));
  // The player acts with the machine 200 ms ahead: that machine time is now.
  pacer.Rebase(Ms(300), start + milliseconds(2100));
  EXPECT_EQ(pacer.SleepFor(Ms(319), start + milliseconds(2100), false), Clock::duration::zero());
}

TEST(WallPacerTest, AnAnswerRunsOnWithoutSleepingUntilShownOrBounded) {
  WallPacer pacer;
  const Clock::time_point start{};
  pacer.SleepFor(0, start, false);
  pacer.Answer(Ms(20));
  EXPECT_EQ(pacer.SleepFor(Ms(60), start, false), Clock::duration::zero());
  EXPECT_EQ(pacer.WaitBeforeOutput(Ms(60), start), Clock::duration::zero());
  // An input that changes nothing does not let the machine run away; an answer drawn after a
  // long busy spell still goes out at once.
  EXPECT_GT(pacer.SleepFor(Ms(121), start, false), milliseconds(120));
  EXPECT_EQ(pacer.WaitBeforeOutput(Ms(300), start), Clock::duration::zero());
  pacer.Answer(Ms(121));
  pacer.Answered();
  EXPECT_GT(pacer.SleepFor(Ms(122), start, false), milliseconds(121));
}

// A host's loop over a replay's blink on the period machine: polls of 400 cycles and a stick
// probe of 72 port accesses, the picture changing every 2000 polls and nothing sounding. The
// wall clock moves only by the host's sleeps (the emulation itself taking no time).
struct Blink {
  static constexpr platform::Cycles kPollCycles = 400 + 72 * 10;
  static constexpr int kPhasePolls = 2000;

  explicit Blink(milliseconds quiet_lead = WallPacer::kQuietLead) : pacer(quiet_lead) {}

  WallPacer pacer;
  Clock::time_point wall{};
  platform::Cycles now = 0;
  std::vector<Clock::time_point> shown;  // when each phase reached the screen
  int sleeps = 0;

  void Sleep(Clock::duration d) {
    if (d <= Clock::duration::zero()) return;
    ++sleeps;
    wall += d;
  }
  void RunPolls(int polls) {
    for (int i = 0; i < polls; ++i) {
      now += kPollCycles;
      if (now / kPollCycles % kPhasePolls == 0) {
        Sleep(pacer.WaitBeforeOutput(now, wall));
        shown.push_back(wall);
        pacer.Answered();
      }
      Sleep(pacer.SleepFor(now, wall, true));
    }
  }
};

TEST(WallPacerTest, QuietWaitsWakeFourTimesASecondAndTheBlinkKeepsItsPace) {
  // The desktop's lead, and the web page's longer one.
  for (const auto& [quiet_lead, most_sleeps_a_second] :
       {std::pair{WallPacer::kQuietLead, 5.0}, std::pair{milliseconds(1000), 1.6}}) {
    SCOPED_TRACE(quiet_lead.count());
    Blink blink(quiet_lead);
    blink.RunPolls(10 * Blink::kPhasePolls);
    ASSERT_EQ(blink.shown.size(), 10u);
    const double phase_s =
        static_cast<double>(Blink::kPhasePolls * Blink::kPollCycles) / platform::kPitHz;
    for (std::size_t i = 1; i < blink.shown.size(); ++i) {
      const double gap = std::chrono::duration<double>(blink.shown[i] - blink.shown[i - 1]).count();
      EXPECT_NEAR(gap, phase_s, 0.021) << "phase " << i;
    }
    const double seconds = std::chrono::duration<double>(blink.wall - Clock::time_point{}).count();
    EXPECT_NEAR(seconds, 10 * phase_s, quiet_lead.count() / 1000.0 + 0.05);
    EXPECT_LE(blink.sleeps / seconds, most_sleeps_a_second);
  }
}

TEST(WallPacerTest, AKeyDuringAQuietLeadIsAnsweredAtOnce) {
  Blink blink;
  blink.RunPolls(Blink::kPhasePolls / 2);
  // The machine has run a quarter second ahead in the middle of a phase when a key comes.
  blink.pacer.Rebase(blink.now, blink.wall);
  blink.pacer.Answer(blink.now);
  const Clock::time_point key = blink.wall;
  // Its answer is drawn 5 ms of machine time later and shown with no sleep in between.
  blink.now += Ms(5);
  EXPECT_EQ(blink.pacer.WaitBeforeOutput(blink.now, blink.wall), Clock::duration::zero());
  EXPECT_EQ(blink.wall, key);
}

}  // namespace
}  // namespace pp::host
