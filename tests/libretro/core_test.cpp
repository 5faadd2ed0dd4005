// The libretro core through a front end of the tests' own: the demo walkthrough by keyboard and
// by taps to the headless runner's goldens, and save states that play on frame for frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "format/adapters.h"
#include "headless/runner.h"
#include "host/png_writer.h"
#include "libretro/libretro_front_end.h"
#include "support/panelplay_run.h"
#include "support/zip_file.h"

namespace pp {
namespace {

namespace fs = std::filesystem;
using testing::CoreFrame;
using testing::LibretroFrontEnd;

const fs::path kDemoTests = fs::path(PP_SOURCE_DIR) / "tests" / "demo";

class CoreTest : public ::testing::Test {
 protected:
  CoreTest() {
    root_ = fs::temp_directory_path() /
            ("pp-libretro-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  ~CoreTest() override { fs::remove_all(root_); }

  static std::vector<headless::ScriptStep> Script(const std::string& name) {
    std::vector<headless::ScriptStep> steps;
    std::string error;
    EXPECT_TRUE(headless::LoadInputScript((kDemoTests / name).string(), &steps, &error)) << error;
    return steps;
  }

  // Plays the script and checks every snapshot that has a golden.
  void PlayToGoldens(LibretroFrontEnd& fe, const std::string& script) {
    int checked = 0;
    fe.Play(Script(script), [&](const std::string& name, const CoreFrame& frame) {
      const auto golden = host::ReadPng(kDemoTests / "expected" / (name + ".png"));
      if (!golden) return;
      SCOPED_TRACE(name);
      ++checked;
      ASSERT_EQ(frame.width, golden->width);
      ASSERT_EQ(frame.height, golden->height);
      EXPECT_TRUE(frame.rgb == golden->rgb);
    });
    EXPECT_EQ(checked, 9);
  }

  fs::path root_;
};

TEST_F(CoreTest, TheWalkthroughByKeyboardShowsTheGoldensAndSavesInTheFrontEndsFolder) {
  LibretroFrontEnd fe(root_);
  ASSERT_TRUE(fe.Load(std::nullopt));
  PlayToGoldens(fe, "walkthrough.txt");
  // The game's own save, in a folder of the demo's own under the front end's save folder.
  const fs::path saves = root_ / "panelplay" / "demo";
  int slots = 0;
  for (const auto& entry : fs::directory_iterator(saves)) {
    if (entry.path().filename().string().rfind("skar", 0) == 0) {
      ++slots;
      EXPECT_EQ(entry.file_size(), 348U) << entry.path();
    }
  }
  EXPECT_GE(slots, 1);
}

// The game's slot and quit prompts answered from the pad, through the session: the slot chosen
// with the d-pad and taken with A is saved, and said; Start's quit prompt: B stays, A quits.
TEST_F(CoreTest, ThePadAnswersTheSlotAndQuitPromptsAndTheSaveIsSaid) {
  LibretroFrontEnd fe(root_);
  ASSERT_TRUE(fe.Load(std::nullopt));
  fe.Settle();
  fe.Key({' '});
  fe.Key({'a'});
  fe.Key({'s'});
  auto said = [&](const std::string& text) {
    return std::any_of(fe.messages().begin(), fe.messages().end(),
                       [&](const std::string& m) { return m.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(said("Save in slot 0")) << "the slot chosen, shown at the prompt";
  fe.Button(RETRO_DEVICE_ID_JOYPAD_LEFT);  // 9: the digits wrap round
  fe.Button(RETRO_DEVICE_ID_JOYPAD_RIGHT);
  fe.Button(RETRO_DEVICE_ID_JOYPAD_RIGHT);
  fe.Button(RETRO_DEVICE_ID_JOYPAD_RIGHT);
  EXPECT_TRUE(said("Save in slot 9"));
  EXPECT_TRUE(said("Save in slot 2"));
  fe.Button(RETRO_DEVICE_ID_JOYPAD_A);
  EXPECT_TRUE(said("panelplay: saved in slot 2"));
  const fs::path saves = root_ / "panelplay" / "demo";
  ASSERT_TRUE(fs::exists(saves / "skar2"));
  EXPECT_EQ(fs::file_size(saves / "skar2"), 348U);
  EXPECT_FALSE(fs::exists(saves / "skar0"));
  fe.Key({' '});  // the game's "saved" text

  // B says No to the quit prompt and the game goes on; A says Yes and it ends.
  fe.Button(RETRO_DEVICE_ID_JOYPAD_START);
  fe.Button(RETRO_DEVICE_ID_JOYPAD_B);
  for (int i = 0; i < 120; ++i) fe.Run();
  EXPECT_FALSE(fe.shutdown_);
  fe.Button(RETRO_DEVICE_ID_JOYPAD_START);
  fe.Button(RETRO_DEVICE_ID_JOYPAD_A);
  for (int i = 0; i < 600 && !fe.shutdown_; ++i) fe.Run();
  EXPECT_TRUE(fe.shutdown_) << "the quit answered Yes ends the game";
}

// The game's own load from a slot, by the keyboard or the pad, is said when it has loaded or
// failed (a slot never saved, a file cut short); Esc at the prompt says nothing.
TEST_F(CoreTest, TheGamesOwnLoadIsSaidLoadedOrFailed) {
  LibretroFrontEnd fe(root_);
  ASSERT_TRUE(fe.Load(std::nullopt));
  fe.Settle();
  fe.Key({' '});
  fe.Key({'a'});
  fe.Key({'s'});
  fe.Key({'4'});
  fe.Key({' '});  // the game's "saved" text
  const fs::path saves = root_ / "panelplay" / "demo";
  ASSERT_TRUE(fs::exists(saves / "skar4"));
  {
    std::ofstream cut(saves / "skar5", std::ios::binary);
    cut << "short";
  }
  struct Case {
    const char* what;
    std::vector<unsigned> keys;  // bytes, or a pad button after the c
    bool pad;
    std::string said;
  };
  const Case cases[] = {
      {"a slot never saved", {'7'}, false, "panelplay: the load from slot 7 failed"},
      {"a file cut short", {'5'}, false, "panelplay: the load from slot 5 failed"},
      {"Esc at the prompt", {27}, false, ""},
      {"the slot saved", {'4'}, false, "panelplay: loaded slot 4"},
      {"the pad's slot",
       {RETRO_DEVICE_ID_JOYPAD_RIGHT, RETRO_DEVICE_ID_JOYPAD_RIGHT, RETRO_DEVICE_ID_JOYPAD_RIGHT,
        RETRO_DEVICE_ID_JOYPAD_RIGHT, RETRO_DEVICE_ID_JOYPAD_A},
       true,
       "panelplay: loaded slot 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fe.messages_.clear();
    fe.Key({'c'});
    for (unsigned key : c.keys) {
      if (c.pad) {
        fe.Button(key);
      } else {
        fe.Key({static_cast<std::uint8_t>(key)});
      }
    }
    std::vector<std::string> reports;
    for (const std::string& m : fe.messages()) {
      if (m.find("load") != std::string::npos && m.find("slot") != std::string::npos &&
          m.find("choose") == std::string::npos) {
        reports.push_back(m);
      }
    }
    if (c.said.empty()) {
      EXPECT_TRUE(reports.empty());
    } else {
      ASSERT_EQ(reports.size(), 1U);
      EXPECT_EQ(reports[0].rfind(c.said, 0), 0U) << reports[0];
    }
    fe.Key({' '});  // the game's "loaded" text or its disk-error prompt
  }
}

TEST_F(CoreTest, TheWalkthroughByTapsShowsTheGoldens) {
  LibretroFrontEnd fe(root_);
  ASSERT_TRUE(fe.Load(std::nullopt));
  PlayToGoldens(fe, "walkthrough-clicks.txt");
}

struct Recording {
  std::vector<CoreFrame> frames;
  std::vector<std::int16_t> sound;
};

// The frames and sound of `count` retro_runs, with a key (Right) at every 20th.
Recording RunOn(LibretroFrontEnd& fe, int count) {
  Recording out;
  fe.ClearSound();
  for (int i = 0; i < count; ++i) {
    if (i % 20 == 5) {
      fe.keyboard_(true, RETROK_RIGHT, 0, 0);
      fe.keyboard_(false, RETROK_RIGHT, 0, 0);
    }
    fe.Run();
    out.frames.push_back(fe.frame());
  }
  out.sound = fe.sound();
  return out;
}

// The frames the last state loaded cost to play again, from the core's log; -1 for none.
int FramesPlayedAgain(const LibretroFrontEnd& fe) {
  for (auto line = fe.log_.rbegin(); line != fe.log_.rend(); ++line) {
    const std::size_t at = line->find(" frames played again");
    if (at == std::string::npos) continue;
    return std::stoi(line->substr(line->rfind(' ', at - 1) + 1));
  }
  return -1;
}

// A moment is kept at most every half second where the game waits for a command or a choice.
constexpr int kMostFramesAgain = 31;

// The state's frames and sound from `fe` on: as they come, and again after loading the state,
// which plays again at most `most_again` frames.
void ExpectPlaysOnAlike(LibretroFrontEnd& fe, bool mid_tune, int most_again) {
  const std::size_t size = fe.api().serialize_size();
  std::vector<std::uint8_t> state(size);
  ASSERT_TRUE(fe.api().serialize(state.data(), state.size()));
  const Recording first = RunOn(fe, 300);
  ASSERT_TRUE(fe.api().unserialize(state.data(), state.size()));
  EXPECT_GE(FramesPlayedAgain(fe), 0);
  EXPECT_LE(FramesPlayedAgain(fe), most_again);
  const Recording again = RunOn(fe, 300);
  EXPECT_TRUE(first.frames == again.frames);
  EXPECT_TRUE(first.sound == again.sound);
  // Where a tune plays, the state is taken mid-tune.
  if (mid_tune) {
    EXPECT_TRUE(
        std::any_of(first.sound.begin(), first.sound.end(), [](std::int16_t s) { return s != 0; }));
  }
  // Loaded and written again, the state is the same bytes, in the same size.
  ASSERT_TRUE(fe.api().unserialize(state.data(), state.size()));
  EXPECT_EQ(fe.api().serialize_size(), size);
  std::vector<std::uint8_t> rewritten(size);
  ASSERT_TRUE(fe.api().serialize(rewritten.data(), rewritten.size()));
  EXPECT_TRUE(state == rewritten);
}

TEST_F(CoreTest, AStateLoadedPlaysOnFrameForFrameAndSoundForSound) {
  LibretroFrontEnd fe(root_);
  ASSERT_TRUE(fe.Load(std::nullopt));
  const auto steps = Script("walkthrough.txt");
  auto play = [&](std::size_t from, std::size_t to) {
    fe.Play({steps.begin() + static_cast<std::ptrdiff_t>(from),
             steps.begin() + static_cast<std::ptrdiff_t>(to)},
            [](const std::string&, const CoreFrame&) {});
  };
  {
    SCOPED_TRACE("the title page");
    for (int i = 0; i < 10; ++i) fe.Run();
    ExpectPlaysOnAlike(fe, false, 10);
  }
  // Into episode 0's first dialogue.
  const std::size_t dialogue = 12;
  play(0, dialogue);
  {
    SCOPED_TRACE("mid-dialogue, with the episode's tune");
    ExpectPlaysOnAlike(fe, true, kMostFramesAgain);
  }
  std::size_t replay = dialogue;
  while (replay < steps.size() &&
         !(std::holds_alternative<headless::SnapStep>(steps[replay].action) &&
           std::get<headless::SnapStep>(steps[replay].action).name == "before-replay")) {
    ++replay;
  }
  ASSERT_LT(replay, steps.size());
  play(dialogue, replay + 1);
  {
    SCOPED_TRACE("during the replay of the episode's moves");
    fe.keyboard_(true, RETROK_r, 'r', 0);
    fe.keyboard_(false, RETROK_r, 0, 0);
    for (int i = 0; i < 10; ++i) fe.Run();
    // A replay waits for nothing: from the last command's wait, before its key.
    ExpectPlaysOnAlike(fe, false, kMostFramesAgain + 10);
  }
}

// Rewind as a front end does it: a state each frame, then loaded newest first, each showing
// the frame that followed it when it was written.
TEST_F(CoreTest, RewindTenSecondsShowsEachFrameAsItWas) {
  LibretroFrontEnd fe(root_);
  ASSERT_TRUE(fe.Load(std::nullopt));
  auto steps = Script("walkthrough.txt");
  steps.resize(12);
  fe.Play(steps, [](const std::string&, const CoreFrame&) {});
  const std::size_t size = fe.api().serialize_size();
  constexpr int kFrames = 10 * 60;
  std::vector<std::vector<std::uint8_t>> states;
  std::vector<CoreFrame> frames;
  for (int i = 0; i < kFrames; ++i) {
    states.emplace_back(size);
    ASSERT_TRUE(fe.api().serialize(states.back().data(), size));
    if (i % 20 == 5) {
      fe.keyboard_(true, RETROK_RIGHT, 0, 0);
      fe.keyboard_(false, RETROK_RIGHT, 0, 0);
    }
    fe.Run();
    frames.push_back(fe.frame());
  }
  // Every half second back, to the start of the ten seconds.
  for (int i = kFrames - 1; i >= 0; i -= 30) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(fe.api().unserialize(states[i].data(), size));
    if (i % 20 == 5) {
      fe.keyboard_(true, RETROK_RIGHT, 0, 0);
      fe.keyboard_(false, RETROK_RIGHT, 0, 0);
    }
    fe.Run();
    EXPECT_TRUE(fe.frame() == frames[i]);
  }
  EXPECT_TRUE(fe.messages().empty());
}

// The demo's episode 0 begun: the game waits for a command.
void PlayToEpisodeStart(LibretroFrontEnd& fe, const std::vector<headless::ScriptStep>& steps) {
  for (const headless::ScriptStep& step : steps) {
    fe.Play({step}, [](const std::string&, const CoreFrame&) {});
    if (const auto* shot = std::get_if<headless::SnapStep>(&step.action);
        shot != nullptr && shot->name == "episode0") {
      return;
    }
  }
  FAIL() << "no episode0 in the script";
}

// Rewind as RetroArch does it where the player moves the pointer about: a state every frame,
// then each loaded in turn, newest first, ten seconds back. Each load goes back to a moment of
// the game's own and plays at most half a second again, and shows the frame it showed then.
TEST_F(CoreTest, RewindFrameByFrameAtACommandGoesBackToMomentsAndShowsEachFrameAsItWas) {
  LibretroFrontEnd fe(root_);
  ASSERT_TRUE(fe.Load(std::nullopt));
  PlayToEpisodeStart(fe, Script("walkthrough.txt"));
  const std::size_t size = fe.api().serialize_size();
  constexpr int kFrames = 10 * 60;
  auto input = [&](int i) {
    const unsigned key = i % 40 < 20 ? RETROK_RIGHT : RETROK_DOWN;
    if (i % 7 == 3) {
      fe.keyboard_(true, key, 0, 0);
      fe.keyboard_(false, key, 0, 0);
    }
  };
  std::vector<std::vector<std::uint8_t>> states;
  std::vector<CoreFrame> frames;
  for (int i = 0; i < kFrames; ++i) {
    states.emplace_back(size);
    ASSERT_TRUE(fe.api().serialize(states.back().data(), size));
    input(i);
    fe.Run();
    frames.push_back(fe.frame());
  }
  ASSERT_FALSE(frames.front() == frames.back()) << "the pointer moved";
  for (int i = kFrames - 1; i >= 0; --i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(fe.api().unserialize(states[i].data(), size));
    const int again = FramesPlayedAgain(fe);
    EXPECT_GE(again, 0);
    EXPECT_LE(again, kMostFramesAgain);
    input(i);
    fe.Run();
    ASSERT_TRUE(fe.frame() == frames[i]);
  }
  EXPECT_TRUE(fe.messages().empty());
}

// On every adapter, a state loaded from a moment plays on as it first did: each adapter's
// registers and memory are part of the moment.
TEST_F(CoreTest, OnEveryAdapterAStateLoadedFromAMomentPlaysOnAlike) {
  for (const AdapterInfo& adapter : kAdapters) {
    SCOPED_TRACE(adapter.name);
    LibretroFrontEnd fe(root_, {{"panelplay_adapter", std::string(1, adapter.letter)}});
    ASSERT_TRUE(fe.Load(std::nullopt));
    PlayToEpisodeStart(fe, Script("walkthrough.txt"));
    for (int i = 0; i < 60; ++i) fe.Run();
    std::vector<std::uint8_t> state(fe.api().serialize_size());
    ASSERT_TRUE(fe.api().serialize(state.data(), state.size()));
    const Recording first = RunOn(fe, 120);
    ASSERT_TRUE(fe.api().unserialize(state.data(), state.size()));
    EXPECT_GE(FramesPlayedAgain(fe), 0);
    EXPECT_LE(FramesPlayedAgain(fe), kMostFramesAgain);
    const Recording again = RunOn(fe, 120);
    EXPECT_TRUE(first.frames == again.frames);
    EXPECT_TRUE(first.sound == again.sound);
  }
}

// A state loaded after the game went another way since: the moments of that other way are not
// its past, and it plays on as it did the first time. After a restart, with no moment of its
// own past left, it is played from the start and still plays on alike.
TEST_F(CoreTest, AStateLoadedAfterAnotherWayOrARestartPlaysOnAsItFirstDid) {
  LibretroFrontEnd fe(root_);
  ASSERT_TRUE(fe.Load(std::nullopt));
  PlayToEpisodeStart(fe, Script("walkthrough.txt"));
  for (int i = 0; i < 200; ++i) fe.Run();
  const std::size_t size = fe.api().serialize_size();
  std::vector<std::uint8_t> state(size);
  ASSERT_TRUE(fe.api().serialize(state.data(), size));
  // The header's frame count, after its magic, format, build and story.
  int frame_of_state = 0;
  for (int i = 3; i >= 0; --i) frame_of_state = frame_of_state << 8 | state[8 + 4 + 8 + 8 + i];
  const Recording first = RunOn(fe, 300);
  // Another way: the pointer elsewhere, for long enough to keep moments of its own.
  ASSERT_TRUE(fe.api().unserialize(state.data(), size));
  for (int i = 0; i < 300; ++i) {
    if (i % 9 == 0) {
      fe.keyboard_(true, RETROK_DOWN, 0, 0);
      fe.keyboard_(false, RETROK_DOWN, 0, 0);
    }
    fe.Run();
  }
  ASSERT_TRUE(fe.api().unserialize(state.data(), size));
  EXPECT_LE(FramesPlayedAgain(fe), kMostFramesAgain);
  const Recording again = RunOn(fe, 300);
  EXPECT_TRUE(first.frames == again.frames);
  EXPECT_TRUE(first.sound == again.sound);

  fe.api().reset();
  for (int i = 0; i < 10; ++i) fe.Run();
  ASSERT_TRUE(fe.api().unserialize(state.data(), size));
  EXPECT_EQ(FramesPlayedAgain(fe), frame_of_state);
  const Recording after_restart = RunOn(fe, 300);
  EXPECT_TRUE(first.frames == after_restart.frames);
  EXPECT_TRUE(first.sound == after_restart.sound);
  EXPECT_TRUE(fe.messages().empty());
}

// A state of episode 0 loaded once the game has gone on into episode 1 (and written that
// episode's checkpoint file): the file is episode 0's again, so Again plays as the first time.
TEST_F(CoreTest, AgainAfterAStateFromBeforeAnEpisodeChangeRestoresThatEpisodesCheckpoint) {
  LibretroFrontEnd fe(root_);
  ASSERT_TRUE(fe.Load(std::nullopt));
  const auto steps = Script("walkthrough.txt");
  std::size_t episode1 = 0;
  while (episode1 < steps.size() &&
         !(std::holds_alternative<headless::SnapStep>(steps[episode1].action) &&
           std::get<headless::SnapStep>(steps[episode1].action).name == "episode1")) {
    ++episode1;
  }
  ASSERT_LT(episode1, steps.size());
  // Before the Enter that ends episode 0.
  fe.Play({steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(episode1 - 1)},
          [](const std::string&, const CoreFrame&) {});
  std::vector<std::uint8_t> state(fe.api().serialize_size());
  ASSERT_TRUE(fe.api().serialize(state.data(), state.size()));
  // The game's checkpoint file, which Again reads.
  auto checkpoint = [&] {
    std::ifstream in(root_ / "panelplay" / "demo" / "perstmp.dat", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string episode0 = checkpoint();
  auto again = [&] {
    fe.Key({'a'});
    for (int i = 0; i < 60; ++i) fe.Run();
    return fe.frame();
  };
  const CoreFrame first = again();
  ASSERT_TRUE(fe.api().unserialize(state.data(), state.size()));
  fe.Play({steps.begin() + static_cast<std::ptrdiff_t>(episode1 - 1),
           steps.begin() + static_cast<std::ptrdiff_t>(episode1 + 3)},
          [](const std::string&, const CoreFrame&) {});
  ASSERT_FALSE(checkpoint() == episode0) << "episode 1 wrote its own";
  ASSERT_TRUE(fe.api().unserialize(state.data(), state.size()));
  EXPECT_TRUE(checkpoint() == episode0);
  EXPECT_TRUE(again() == first);
}

TEST_F(CoreTest, AStateOfAnotherVersionOrStoryOrDamagedIsRefusedAndTheGameGoesOn) {
  LibretroFrontEnd fe(root_);
  ASSERT_TRUE(fe.Load(std::nullopt));
  fe.Settle();
  const std::size_t size = fe.api().serialize_size();
  std::vector<std::uint8_t> state(size);
  ASSERT_TRUE(fe.api().serialize(state.data(), state.size()));
  struct Case {
    const char* what;
    std::size_t at;  // the byte changed, or the size when the state is cut short
    bool cut;
    const char* message;
  };
  const Case cases[] = {
      {"magic", 0, false, "not a whole save state"},
      {"format", 8, false, "another version"},
      {"build", 12, false, "another version"},
      {"story", 20, false, "another story"},
      {"digest", 32, false, "does not play back"},
      {"cut short", size - 1, true, "not a whole save state"},
  };
  const Recording before = RunOn(fe, 60);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bad = state;
    if (c.cut) {
      bad.resize(c.at);
    } else {
      bad[c.at] ^= 0x5A;
    }
    fe.messages_.clear();
    EXPECT_FALSE(fe.api().unserialize(bad.data(), bad.size()));
    ASSERT_EQ(fe.messages().size(), 1U);
    EXPECT_NE(fe.messages()[0].find(c.message), std::string::npos) << fe.messages()[0];
  }
  // Nothing of them was loaded: the game is where it was, and the good state still loads.
  ASSERT_TRUE(fe.api().unserialize(state.data(), state.size()));
  EXPECT_TRUE(RunOn(fe, 60).frames == before.frames);
}

// The zone hint outlines the zone under the pointer at a command, in the picture only: every
// pixel it changes lies on one rectangle's edges, and with it off again the frame is the
// game's, which went on alike meanwhile.
TEST_F(CoreTest, TheZoneHintOutlinesTheZoneUnderThePointerInThePictureOnly) {
  LibretroFrontEnd fe(root_);
  ASSERT_TRUE(fe.Load(std::nullopt));
  PlayToEpisodeStart(fe, Script("walkthrough.txt"));
  // Onto the zone that meets the café's people (the walkthrough's next move).
  for (int i = 0; i < 7; ++i) fe.Key({81, true});
  for (int i = 0; i < 20; ++i) fe.Key({77, true});
  const CoreFrame plain = fe.frame();
  std::vector<std::uint8_t> before(fe.api().serialize_size());
  ASSERT_TRUE(fe.api().serialize(before.data(), before.size()));

  fe.options_["panelplay_zone_hint"] = "on";
  fe.options_updated_ = true;
  fe.Settle();
  const CoreFrame hinted = fe.frame();
  ASSERT_EQ(hinted.width, plain.width);
  ASSERT_EQ(hinted.height, plain.height);
  int left = plain.width, right = -1, top = plain.height, bottom = -1;
  for (int y = 0; y < plain.height; ++y) {
    for (int x = 0; x < plain.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * plain.width + x);
      if (hinted.rgb[i] == plain.rgb[i]) continue;
      EXPECT_EQ(hinted.rgb[i], 0xFFFF55U);
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  ASSERT_LT(left, right) << "the zone is outlined";
  ASSERT_LT(top, bottom);
  for (int y = top + 1; y < bottom; ++y) {
    for (int x = left + 1; x < right; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * plain.width + x);
      ASSERT_EQ(hinted.rgb[i], plain.rgb[i]) << "inside the outline at " << x << "," << y;
    }
  }
  // Away from every zone (the top left corner), nothing is outlined.
  for (int i = 0; i < 7; ++i) fe.Key({73, true});
  for (int i = 0; i < 40; ++i) fe.Key({75, true});
  const CoreFrame corner = fe.frame();
  fe.options_["panelplay_zone_hint"] = "off";
  fe.options_updated_ = true;
  fe.Settle();
  EXPECT_TRUE(fe.frame() == corner);

  // The game went on as without the hint: the same moves from the same state, hint off.
  ASSERT_TRUE(fe.api().unserialize(before.data(), before.size()));
  fe.Settle();
  EXPECT_TRUE(fe.frame() == plain);
}

TEST_F(CoreTest, TheAdapterOptionOffersEveryAdapterOfTheCatalogue) {
  LibretroFrontEnd fe(root_);
  std::vector<std::string> expected{std::string(1, DefaultAdapter().letter)};
  for (const std::string& letter : AdapterLetters()) expected.push_back(letter);
  EXPECT_EQ(fe.option_values_["panelplay_adapter"], expected);
}

TEST_F(CoreTest, TheAdapterOptionTakesEffectAtTheNextStartAndSaysSo) {
  LibretroFrontEnd fe(root_, {{"panelplay_adapter", "E"}});
  ASSERT_TRUE(fe.Load(std::nullopt));
  fe.Settle();
  const CoreFrame ega = fe.frame();
  std::vector<std::uint8_t> state(fe.api().serialize_size());
  ASSERT_TRUE(fe.api().serialize(state.data(), state.size()));

  fe.options_["panelplay_adapter"] = "H";
  fe.options_updated_ = true;
  fe.Settle();
  ASSERT_EQ(fe.messages().size(), 1U);
  EXPECT_NE(fe.messages()[0].find("next started"), std::string::npos) << fe.messages()[0];
  EXPECT_TRUE(fe.frame() == ega);

  fe.api().reset();
  fe.Settle();
  EXPECT_FALSE(fe.frame() == ega);
  // The EGA game's state is not the Hercules game's.
  EXPECT_FALSE(fe.api().unserialize(state.data(), state.size()));
  ASSERT_EQ(fe.messages().size(), 2U);
  EXPECT_NE(fe.messages()[1].find("another story or adapter"), std::string::npos);
}

// The core's words are in the front end's language, English where the core has none of it.
TEST_F(CoreTest, SpeaksTheFrontEndsLanguage) {
  struct Case {
    unsigned language;
    const char* message;
  };
  const Case cases[] = {{RETRO_LANGUAGE_FRENCH, "lors du prochain démarrage"},
                        {RETRO_LANGUAGE_GERMAN, "beim nächsten Start"},
                        {RETRO_LANGUAGE_SPANISH, "la próxima vez"},
                        {RETRO_LANGUAGE_JAPANESE, "when the game is next started"},
                        {RETRO_LANGUAGE_ENGLISH, "when the game is next started"}};
  for (const Case& c : cases) {
    LibretroFrontEnd fe(root_, {{"panelplay_adapter", "E"}});
    fe.language_ = c.language;
    ASSERT_TRUE(fe.Load(std::nullopt));
    fe.Settle();
    fe.options_["panelplay_adapter"] = "H";
    fe.options_updated_ = true;
    fe.Settle();
    ASSERT_EQ(fe.messages().size(), 1U);
    EXPECT_NE(fe.messages()[0].find(c.message), std::string::npos) << fe.messages()[0];
  }
}

// A data folder's file, its zip and the story's sources' story.toml each play the story: its
// title page is the built-in demo's.
TEST_F(CoreTest, EveryKindOfContentPlaysItsStory) {
  const fs::path data = root_ / "data";
  const auto built = testing::RunCommand(
      "'" + std::string(PP_BINARY_DIR) + "/panelplay-kit' build '" +
      (fs::path(PP_SOURCE_DIR) / "demo" / "story").string() + "' '" + data.string() + "'");
  ASSERT_EQ(built.status, 0) << built.output;
  ASSERT_TRUE(testing::WriteZip(root_ / "demo.zip", testing::FolderMembers(data, "")));
  CoreFrame title;
  {
    LibretroFrontEnd fe(root_ / "builtin");
    ASSERT_TRUE(fe.Load(std::nullopt));
    fe.Settle();
    title = fe.frame();
  }
  ASSERT_FALSE(title.rgb.empty());
  for (const fs::path& content : {data / "pretext.bin", root_ / "demo.zip",
                                  fs::path(PP_SOURCE_DIR) / "demo" / "story" / "story.toml"}) {
    SCOPED_TRACE(content);
    LibretroFrontEnd fe(root_ / "saves");
    ASSERT_TRUE(fe.Load(content));
    fe.Settle();
    EXPECT_TRUE(fe.frame() == title);
    EXPECT_TRUE(fe.messages().empty());
  }
}

TEST_F(CoreTest, ContentThatIsNoStoryIsRefusedWithTheLaunchersMessage) {
  LibretroFrontEnd fe(root_);
  const fs::path empty = root_ / "empty";
  fs::create_directories(empty);
  std::ofstream(empty / "readme.txt") << "no story here\n";
  EXPECT_FALSE(fe.Load(empty / "readme.txt"));
  ASSERT_EQ(fe.messages().size(), 1U);
  EXPECT_NE(fe.messages()[0].find("panelplay:"), std::string::npos) << fe.messages()[0];
}

}  // namespace
}  // namespace pp
