#include "music/music_player.h"
#include "host/run_to_exit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music/speaker.h"
#include "music/tune_fixture.h"
#include "platform/program_exit.h"

namespace pp::testing {
namespace {

// What one tick leaves: the divisor sounding (0 for silence) and the counts left of the code
// read last, which show whether a note began in that tick.
struct TickState {
  std::uint16_t divisor;
  std::uint16_t countdown;
  friend bool operator==(const TickState&, const TickState&) = default;
};

void PrintTo(const TickState& t, std::ostream* os) {
  *os << "{" << t.divisor << ", " << t.countdown << "}";
}

struct TuneCase {
  const char* what;
  Bytes code;
  std::vector<TickState> ticks;
};

class TuneTraceTest : public MusicTest, public ::testing::WithParamInterface<TuneCase> {};

TEST_P(TuneTraceTest, SoundsAndLastsAsItsCodesSay) {
  Play(GetParam().code);
  std::vector<TickState> seen;
  for (std::size_t i = 0; i < GetParam().ticks.size(); ++i) {
    Tick();
    seen.push_back({Sounding(), p_.music.NoteCountdown});
  }
  EXPECT_EQ(seen, GetParam().ticks);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, TuneTraceTest,
    ::testing::Values(
        // No length yet: 40 counts, so entry 0 is struck again on every tick.
        TuneCase{"struck_every_tick", {0xC1, 0xFF}, {{7902, 40}, {7902, 40}, {7902, 40}}},
        // 80 x 4 + 40 = 360 counts: entry 4 for 9 ticks, then the rest.
        TuneCase{"nine_ticks",
                 {0x50, 0xA4, 0xC5, 0xC0, 0xFF},
                 {{6271, 360},
                  {6271, 320},
                  {6271, 280},
                  {6271, 240},
                  {6271, 200},
                  {6271, 160},
                  {6271, 120},
                  {6271, 80},
                  {6271, 40},
                  {0, 360}}},
        TuneCase{"octave_48", {0x81, 0xC1, 0xFF}, {{493, 40}}},
        TuneCase{"highest_entry", {0x81, 0xCF, 0xFF}, {{220, 40}}},
        TuneCase{"note_c5", {0x84, 0xC5, 0xFF}, {{1568, 40}}},
        TuneCase{"note_d5_ignores_bit_4", {0x84, 0xD5, 0xFF}, {{1568, 40}}},
        // 10 x 4 + 40 = 80 counts, 2 ticks, for a note and for a rest alike.
        TuneCase{"rest_as_long_as_a_note",
                 {0x0A, 0xA4, 0xC1, 0xC0, 0xC2, 0xFF},
                 {{7902, 80}, {7902, 40}, {0, 80}, {0, 40}, {7458, 80}, {7458, 40}, {7902, 80}}},
        // 1 x 1 + 40 = 41 counts: one count is left over into a second tick.
        TuneCase{"41_counts_take_2_ticks",
                 {0x01, 0xA1, 0xC3, 0xC2, 0xFF},
                 {{7040, 41}, {7040, 1}, {7458, 41}, {7458, 1}, {7040, 41}}},
        TuneCase{"hold_e0_one_tick_more",
                 {0xC3, 0xE0, 0xC2, 0xFF},
                 {{7040, 40}, {7040, 1}, {7458, 40}, {7040, 40}}},
        TuneCase{"hold_fe_one_tick_more",
                 {0xC3, 0xFE, 0xC2, 0xFF},
                 {{7040, 40}, {7040, 1}, {7458, 40}, {7040, 40}}},
        // A unit code keeps its low 5 bits: 0xBF is a unit of 31, 1 x 31 + 40 = 71 counts.
        TuneCase{"unit_low_bits", {0x01, 0xBF, 0xC1, 0xFF}, {{7902, 71}, {7902, 31}, {7902, 71}}},
        // An octave code without a table entry is skipped: the octave set before stays.
        TuneCase{"octave_past_table_skipped", {0x84, 0x8F, 0xC1, 0xFF}, {{1976, 40}}}),
    [](const ::testing::TestParamInfo<TuneCase>& param_info) {
      return std::string(param_info.param.what);
    });

TEST_F(MusicTest, LongestNoteLasts100Ticks) {
  Play({0x7F, 0xBF, 0xC1, 0xC2, 0xFF});
  for (int t = 1; t <= 100; ++t) {
    Tick();
    ASSERT_EQ(Sounding(), 7902) << "tick " << t;
  }
  Tick();
  EXPECT_EQ(Sounding(), 7458);
}

TEST_F(MusicTest, OffAndOnRestartFromTheFirstByteKeepingLengthUnitAndOctave) {
  // Base 0 at first; the second note sets the octave 24, a length of 2 and a unit of 3.
  Play({0xC1, 0x84, 0x02, 0xA3, 0xC2, 0xFF});
  Tick();
  Tick();
  ASSERT_EQ(Sounding(), 1865);
  MusicOff(p_);
  EXPECT_EQ(Sounding(), 0);
  EXPECT_EQ(p_.music.MusicEnabled, 0);
  EXPECT_EQ(p_.music.TunePosition, 0);
  EXPECT_EQ(p_.music.NoteCountdown, 1);
  MusicOn(p_);
  Tick();
  // The first byte again, now in octave 24 and 2 x 3 + 40 counts long.
  EXPECT_EQ(Sounding(), 1976);
  EXPECT_EQ(p_.music.NoteCountdown, 46);
  EXPECT_EQ(p_.music.TunePosition, 1);
}

TEST_F(MusicTest, TickDoesNothingUnlessEnabledIsExactlyOne) {
  for (const std::uint16_t enabled : {0, 2, 0xFFFF}) {
    Play({0xC1, 0xFF});
    p_.music.MusicEnabled = enabled;
    SpeakerTone(p_, 1000);
    p_.music.NoteCountdown = 1;
    p_.music.TunePosition = 0;
    Tick();
    EXPECT_EQ(Sounding(), 1000) << enabled;
    EXPECT_EQ(p_.music.NoteCountdown, 1) << enabled;
    EXPECT_EQ(p_.music.TunePosition, 0) << enabled;
  }
}

TEST_F(MusicTest, TuneWithoutNoteOrHoldStopsTheMusic) {
  const std::vector<Bytes> runaways = {
      {0xFF},
      {0x00, 0xA3, 0x84, 0xFF},
      // Octave codes past the table, skipped, are no way out either.
      {0x90, 0x9F, 0xFF},
      // No restart code: the loaded 800 bytes wrap, and none of them is a note.
      Bytes(800, 0x05),
  };
  for (const Bytes& code : runaways) {
    std::fill(p_.music.TuneBlock.begin(), p_.music.TuneBlock.end(), 0);
    Play(code);
    SpeakerTone(p_, 1000);
    Tick();
    EXPECT_EQ(p_.music.MusicEnabled, 0) << code.size();
    EXPECT_EQ(Sounding(), 0) << code.size();
    EXPECT_EQ(p_.music.TunePosition, 0) << code.size();
    EXPECT_EQ(p_.music.NoteCountdown, 1) << code.size();
  }
}

TEST_F(MusicTest, ReadingWrapsAtTheLoadedTuneAndAFullLoopIsNoRunaway) {
  // A note, then 799 length codes, no restart; the block past the tune holds a stale note.
  Bytes code(800, 0x00);
  code[0] = 0xC2;
  std::fill(p_.music.TuneBlock.begin(), p_.music.TuneBlock.end(), 0xC5);
  Play(code);
  Tick();
  ASSERT_EQ(Sounding(), 7458);
  // 799 lengths and then the note at byte 0 again: 800 codes in one tick, the most a tune with a
  // note can need.
  Tick();
  EXPECT_EQ(p_.music.MusicEnabled, 1);
  EXPECT_EQ(Sounding(), 7458);
  EXPECT_EQ(p_.music.TunePosition, 1);
}

TEST_F(MusicTest, InstallHooksTheTickAndRemovePutsTheOldVectorBack) {
  EXPECT_EQ(p_.music.SavedTickVector, bios_tick_);
  const platform::InterruptVector hooked = machine_.clock.GetVector(platform::kTimerTickVector);
  EXPECT_EQ(hooked.handler, &MusicTick);
  EXPECT_EQ(hooked.context, &p_);
  EXPECT_EQ(p_.music.TuneBlock.size(), 896u);
  EXPECT_EQ(p_.music.TuneBlock.data(),
            machine_.memory.Conventional(p_.music.TuneSegment, 1).data());
  EXPECT_EQ(p_.music.MusicEnabled, 0);
  EXPECT_EQ(p_.music.NoteCountdown, 1);

  Play({0xC1, 0xFF});
  Tick();
  ASSERT_EQ(Sounding(), 7902);
  // The handler does not chain to the one it replaced.
  EXPECT_EQ(bios_ticks_, 0);

  RemoveMusicPlayer(p_);
  EXPECT_EQ(machine_.clock.GetVector(platform::kTimerTickVector), bios_tick_);
  EXPECT_TRUE(machine_.clock.InterruptsEnabled());
  EXPECT_EQ(Sounding(), 0);
  EXPECT_EQ(p_.music.MusicEnabled, 0);
  MusicOn(p_);
  Tick();
  EXPECT_EQ(bios_ticks_, 1);
  EXPECT_EQ(Sounding(), 0);
}

TEST(MusicInstallTest, RefusedBlockBeepsAndEndsWithTheDosError) {
  struct Case {
    std::uint32_t pool_paragraphs;
    bool destroy_arena;
    int status;
  };
  for (const Case c : {Case{55, false, 8}, Case{4096, true, 7}}) {
    platform::MachineConfig config = platform::DefaultMachineConfig();
    config.dos_pool_paragraphs = c.pool_paragraphs;
    platform::Machine machine(config);
    if (c.destroy_arena) machine.dos_memory.DestroyArena();
    machine.console.CaptureOutput(true);
    Program p(machine);
    const int status = host::RunToExit([&] {
      InstallMusicPlayer(p);
      return -1;
    });
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(machine.console.CapturedOutput(), "\a");
    EXPECT_EQ(machine.clock.GetVector(platform::kTimerTickVector).handler, nullptr);
  }
}

class LoadTuneTest : public MusicTest {
 protected:
  void WriteData(const std::string& name, const Bytes& bytes) {
    ASSERT_TRUE(folders_.Write(name, bytes)) << name;
  }
};

TEST_F(LoadTuneTest, OpensTheEpisodesFileAndReadsItsCodeOverTheHeader) {
  WriteData("music0.bin", {'H', 'E', 'A', 'D', '0', 0xC7, 0xFF});
  // A short tune: the header's last bytes stay behind its two code bytes.
  WriteData("music3.bin", {'H', 'E', 'A', 'D', 'R', 0xC2, 0xFF});
  // A long one: only 800 code bytes are read.
  Bytes long_tune = {'h', 'e', 'a', 'd', 'r'};
  for (int i = 0; i < 810; ++i) long_tune.push_back(static_cast<std::uint8_t>(i * 7));
  WriteData("music4.bin", long_tune);
  std::fill(p_.music.TuneBlock.begin(), p_.music.TuneBlock.end(), 0x5A);

  p_.story.EpisodeNumber = 3;
  LoadTune(p_);
  const Bytes start(p_.music.TuneBlock.begin(), p_.music.TuneBlock.begin() + 6);
  EXPECT_EQ(start, (Bytes{0xC2, 0xFF, 'A', 'D', 'R', 0x5A}));

  p_.story.EpisodeNumber = 4;
  LoadTune(p_);
  for (std::size_t i = 0; i < p_.music.TuneBlock.size(); ++i) {
    const std::uint8_t expected = i < 800 ? long_tune[i + 5] : 0x5A;
    ASSERT_EQ(p_.music.TuneBlock[i], expected) << i;
  }
}

}  // namespace
}  // namespace pp::testing
