#include <algorithm>
#include <string>
#include <vector>

#include "display/driver.h"
#include "frame/talk.h"
#include "host/run_to_exit.h"
#include "pictures/show_picture.h"
#include "story/episode.h"
#include "story/state_machine.h"
#include "story/world.h"
#include "story_fixture.h"

namespace pp::testing::story {
namespace {

class EpisodeTest : public StoryTest {
 protected:
  // Two episodes. In episode 0 person 1 is current; its state has no choices and its choice 0
  // ends the episode through persons 2 and 3. Episode 1's persons are told apart by firstState.
  EpisodeTest() : story_(kit::MinimalStory(2)) {
    kit::World& first = story_.episodes[0].world;
    first.persons[0] = {0, 1, 1, 0};
    first.persons[1] = {10, 1, 1, 0};
    first.states[0].metText = 1;
    first.states[0].metPicture = 1;
    first.states[0].metX = 24;
    first.states[0].choiceUpdatesMet[0] = {{{2, 99}, {3, 99}, {0, 0}, {0, 0}}};
    for (int i = 0; i < kPersonCount; ++i) {
      story_.episodes[1].world.persons[i].firstState = static_cast<std::uint8_t>(60 + i);
    }
  }

  void StartEpisodeZero() {
    p_.display.Driver.SetGraphicsMode(p_);
    WriteStory(story_);
    LoadEpisode(p_);
    LoadWorld(p_, 0);
    p_.story.CurrentPerson = 1;
    p_.story.CurrentState = 0;
    p_.story.CurrentStep = 1;
    p_.story.PersonsMet = 1;
    log_.clear();
  }

  kit::StoryFolder story_;
};

TEST_F(EpisodeTest, AStepOf99ForAnotherPersonMovesToTheNextEpisodeOnce) {
  StartEpisodeZero();
  p_.world.FlagTable[40] = 1;
  p_.world.FlagTable[5] = 1;
  EXPECT_EQ(EndOfEpisodeTest(p_), 0);
  EXPECT_EQ(p_.story.EpisodeNumber, 0);

  EXPECT_EQ(PlayState(p_), 0);
  ASSERT_EQ(p_.story.StoryText, 1);
  ASSERT_EQ(p_.pictures.StoryPicture, 1);
  log_.clear();

  EXPECT_EQ(EndOfEpisodeTest(p_), 1);
  EXPECT_EQ(p_.story.EpisodeNumber, 1);
  // Episode 1's opening text is common text 2.
  EXPECT_EQ(log_, (std::vector<std::string>{"COMMON 2"}));
  for (int n = 1; n <= kPersonCount; ++n) {
    EXPECT_EQ(Person(n), (kit::PersonRecord{static_cast<std::uint8_t>(59 + n), 0, 0, 0}));
  }
  // The new episode's texts are in: text 12 names it.
  log_.clear();
  ShowText(p_, 12);
  EXPECT_EQ(log_, (std::vector<std::string>{"EPISODE 1"}));
  EXPECT_EQ(p_.story.StoryText, 0);
  EXPECT_EQ(p_.pictures.StoryPicture, 0);
  EXPECT_EQ(p_.pictures.StoryPictureX, 0);
  EXPECT_EQ(p_.pictures.StoryPictureY, 0);
  // The play position's person stays; the flags are the main loop's to clear.
  EXPECT_EQ(p_.story.CurrentPerson, 1);
  EXPECT_EQ(p_.story.PersonsMet, 1);
  EXPECT_EQ(p_.world.FlagTable[40], 1);
  EXPECT_EQ(p_.world.FlagTable[5], 1);
  // The marker did not come along.
  EXPECT_EQ(EndOfEpisodeTest(p_), 0);
}

// The presentation of a new episode replaces the picture window, so a first picture that has the
// number of the last one shown before (another bank, another picture) must still be drawn.
TEST_F(EpisodeTest, TheNewEpisodesPictureIsDrawnThoughItSharesTheLastOnesNumber) {
  story_.episodes[1].pictures[1] = kit::SolidPicture(3, 24, 5);
  StartEpisodeZero();
  // Pictures drawn go into the log with their size.
  p_.display.Driver.DrawPictureAt = [](Program& p, std::uint16_t x, std::uint16_t y,
                                       std::uint16_t w, std::uint16_t h) {
    text_window_log->push_back("draw " + std::to_string(w) + "x" + std::to_string(h));
    DriverTemplate('E').DrawPictureAt(p, x, y, w, h);
  };
  p_.world.FlagTable[40] = 1;
  p_.world.FlagTable[5] = 1;
  ASSERT_EQ(PlayState(p_), 0);
  ASSERT_EQ(p_.pictures.ShownPicture, 1);
  ASSERT_NE(std::find(log_.begin(), log_.end(), "draw 16x16"), log_.end());
  ASSERT_EQ(EndOfEpisodeTest(p_), 1);
  EXPECT_EQ(p_.pictures.ShownPicture, 255);
  log_.clear();
  ShowPicture(p_, 1, 24, 0);
  EXPECT_EQ(log_, std::vector<std::string>{"draw 24x24"}) << "episode 1's picture 1 is drawn";
  EXPECT_EQ(p_.pictures.ShownPicture, 1);
}

TEST_F(EpisodeTest, ReloadKeepsThePersonsWhenAsked) {
  StartEpisodeZero();
  p_.world.PersonTable[4 * 5 + 2] = 42;
  p_.story.EpisodeNumber = 1;
  ReloadEpisode(p_, 1);
  EXPECT_EQ(Person(6), (kit::PersonRecord{0, 0, 42, 0}));
  log_.clear();
  ShowText(p_, 12);
  EXPECT_EQ(log_, (std::vector<std::string>{"EPISODE 1"}));
  ReloadEpisode(p_, 0);
  EXPECT_EQ(Person(6), (kit::PersonRecord{65, 0, 0, 0}));
}

TEST_F(EpisodeTest, TheMusicComesBackOnlyIfItWasOnOrTheEpisodeIsTheFirst) {
  struct MusicCase {
    std::uint16_t episode;
    std::uint16_t music_before;
    std::uint16_t music_after;
  };
  StartEpisodeZero();
  for (const MusicCase& c : {MusicCase{1, 0, 0}, MusicCase{1, 1, 1}, MusicCase{0, 0, 1}}) {
    SCOPED_TRACE(c.episode * 10 + c.music_before);
    p_.story.EpisodeNumber = c.episode;
    p_.music.MusicEnabled = c.music_before;
    LoadEpisode(p_);
    EXPECT_EQ(p_.music.MusicEnabled, c.music_after);
  }
}

TEST_F(EpisodeTest, TheStoryEndsWhenTheNextEpisodesFilesAreMissing) {
  for (const char* missing : {"prese1.bin", "texte1.bin", "image1.bin", "music1.bin", "str1.dat"}) {
    SCOPED_TRACE(missing);
    StartEpisodeZero();
    RemoveDataFile(missing);
    p_.world.PersonTable[4 * 7 + 2] = 99;
    // The end waits for Esc; the Enter before it is ignored.
    Type({kEnter, kEsc});
    const int status = host::RunToExit([&] {
      EndOfEpisodeTest(p_);
      return -1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(script_.keys.empty());
    // No disk-error prompt asked for the missing file.
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(p_.story.EpisodeNumber, 0);
  }
}

}  // namespace
}  // namespace pp::testing::story
