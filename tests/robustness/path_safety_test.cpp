// Saved games, slot keys and world files crafted to steer a file name: every name the program
// asks for is one of its own, and every file it reaches lies in the data or the save folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/run_to_exit.h"
#include "support/keys_fixture.h"
#include "kit/saved_game.h"
#include "platform/dos_files.h"
#include "platform/program_exit.h"
#include "story/saved_game.h"

namespace pp::testing::keys {
namespace {

using platform::FileRequest;

// A name of the program's: '?' stands for one character that `allowed` accepts.
struct Template {
  std::string_view pattern;
  bool (*allowed)(char);
};

bool AnyDigit(char c) {
  return c >= '0' && c <= '9';
}
// An episode digit: episodes 0 to 9 may be in a data folder; ':' (episode 10) is the one
// beyond them that the episode change asks for before the story ends.
bool EpisodeDigit(char c) {
  return c >= '0' && c <= ':';
}
bool Fixed(char) {
  return false;
}

constexpr Template kTemplates[] = {
    {"pretext.bin", Fixed},       {"E", Fixed},
    {"garde?.bin", EpisodeDigit}, {"prese?.bin", EpisodeDigit},
    {"texte?.bin", EpisodeDigit}, {"image?.bin", EpisodeDigit},
    {"music?.bin", EpisodeDigit}, {"str?.dat", EpisodeDigit},
    {"perstmp.dat", Fixed},       {"perstmp.tmp", Fixed},
    {"perstmp.bak", Fixed},       {"skar?", AnyDigit},
    {"skar?.tmp", AnyDigit},      {"skar?.bak", AnyDigit},
};

bool OneOfOurs(std::string_view name) {
  for (const Template& t : kTemplates) {
    if (t.pattern.size() != name.size()) continue;
    bool match = true;
    for (std::size_t i = 0; i < name.size() && match; ++i) {
      match = t.pattern[i] == '?' ? t.allowed(name[i]) : t.pattern[i] == name[i];
    }
    if (match) return true;
  }
  return false;
}

class PathSafetyTest : public KeysTest {
 protected:
  PathSafetyTest() { machine_.files.RecordRequests(&requests_); }
  ~PathSafetyTest() override { machine_.files.RecordRequests(nullptr); }

  // Every name asked for is one of ours, and every file reached sits in one of the two folders.
  void ExpectOnlyOurFiles() const {
    for (const FileRequest& r : requests_) {
      std::string shown;
      for (const char c : r.name) shown += (c >= 32 && c < 127) ? std::string(1, c) : "\\x??";
      EXPECT_TRUE(OneOfOurs(r.name)) << "asked for \"" << shown << "\"";
      if (r.place == FileRequest::Place::kRefused) continue;
      const auto folder = r.host_path.parent_path();
      EXPECT_TRUE(folder == folders_.data() || folder == folders_.save())
          << r.host_path << " reached";
      EXPECT_EQ(r.place == FileRequest::Place::kDataFolder, folder == folders_.data());
    }
  }
  bool Asked(std::string_view name) const {
    return std::any_of(requests_.begin(), requests_.end(),
                       [name](const FileRequest& r) { return r.name == name; });
  }

  std::vector<FileRequest> requests_;
};

// A saved game as a player would have it, but for its episode.
SavedGameRecord PlayableIn(std::uint16_t episode) {
  SavedGameRecord r;
  r.CurrentPerson = 1;
  r.StoryText = 2;
  r.PersonTable[0 * 4 + 2] = 1;
  r.EpisodeNumber = episode;
  return r;
}

TEST_F(PathSafetyTest, SavedGamesOfEveryEpisodeNumberAskOnlyForOurNames) {
  Start();
  ASSERT_TRUE(PlayPositionSensible(p_, PlayableIn(1)));
  for (std::uint32_t episode = 7; episode <= 0xFFFF; ++episode) {
    ASSERT_FALSE(PlayPositionSensible(p_, PlayableIn(static_cast<std::uint16_t>(episode))))
        << episode;
  }
  // Through the load key: episodes 7 to 262 put every byte value in the place of the digit.
  std::vector<std::uint32_t> episodes;
  for (std::uint32_t e = 7; e <= 262; ++e) episodes.push_back(e);
  episodes.insert(episodes.end(), {0x7FFF, 0x8000, 0xFFD0, 0xFFFF});
  for (const std::uint32_t episode : episodes) {
    kit::SavedGame g;
    g.CurrentPerson = 1;
    g.PersonTable[0] = {0, 1, 1, 0};
    g.EpisodeNumber = static_cast<std::uint16_t>(episode);
    WriteSaved("skar7", kit::WriteSavedGame(g));
    Type({Char('c'), Char('7'), Char('x'), kEnter});
    ASSERT_EQ(KeyCommands(p_, 1), 0) << episode;
    ASSERT_EQ(p_.story.EpisodeNumber, 0) << episode;
  }
  EXPECT_TRUE(script_.keys.empty());
  EXPECT_TRUE(Asked("skar7"));
  ExpectOnlyOurFiles();
}

TEST_F(PathSafetyTest, EveryByteAtTheSlotPromptAsksOnlyForTheSlotTyped) {
  Start();
  requests_.clear();
  Type({Char('s')});
  for (int byte = 0; byte < 256; ++byte) {
    if (byte == 27 || (byte >= '0' && byte <= '9')) continue;
    script_.keys.push_back({static_cast<std::uint8_t>(byte)});
  }
  Type({Char('5'), Char('x'), kEnter});
  EXPECT_EQ(KeyCommands(p_, 1), 0);
  EXPECT_TRUE(script_.keys.empty());
  ExpectOnlyOurFiles();
  for (const FileRequest& r : requests_) {
    EXPECT_EQ(r.name.substr(0, 5), "skar5") << r.name;
  }
  EXPECT_EQ(ReadSaved("skar5").size(), kSavedGameBytes);
}

// Ten episodes whose world files each end the episode at once: the change walks through all
// of them and ends the story where the next digit names no file DOS could hold.
TEST_F(PathSafetyTest, WorldFilesEndingEveryEpisodeStopAtTheLastDigit) {
  story_ = kit::MinimalStory(kit::kMaxEpisodes);
  for (kit::EpisodeFiles& episode : story_.episodes) episode.world.persons[0] = {0, 1, 99, 0};
  Start();
  requests_.clear();
  for (int i = 0; i < kit::kMaxEpisodes; ++i) Type({kEnter});
  Type({kEsc});
  const int status = host::RunToExit([&]() -> int { MainLoop(p_); });
  EXPECT_EQ(status, 0) << "the story ends as after its last picture";
  EXPECT_EQ(p_.story.EpisodeNumber, 9);
  EXPECT_TRUE(script_.keys.empty());
  EXPECT_TRUE(Asked("str9.dat"));
  EXPECT_TRUE(Asked("prese:.bin"));
  ExpectOnlyOurFiles();
}

}  // namespace
}  // namespace pp::testing::keys
