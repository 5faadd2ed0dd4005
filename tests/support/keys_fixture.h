#pragma once
// The story fixture with a two-episode story for the key commands: a log of what reaches the
// screen (text, cleared text window, wiped picture window, pictures drawn), the play position as
// one comparable value, the screen's planes, and a run of the main loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "display/driver.h"
#include "frame/key_commands.h"
#include "frame/main_loop.h"
#include "host/run_to_exit.h"
#include "interaction/replay.h"
#include "pictures/show_picture.h"
#include "platform/ega.h"
#include "story/checkpoint.h"
#include "story/episode.h"
#include "story/state_machine.h"
#include "story/story_fixture.h"
#include "story/world.h"

namespace pp::testing::keys {

using story::kEnter;
using story::kEsc;
using story::Key;
using story::kLeft;
using story::kRight;
inline constexpr Key kUp{72, true};
inline constexpr Key kDown{80, true};
inline Key Char(char c) {
  return {static_cast<std::uint8_t>(c), false};
}

// A text placed at the top left of the text window.
inline kit::Text TextOf(const std::string& words) {
  const auto position = kit::PositionMarkup(19, 11);
  kit::Text text(position.begin(), position.end());
  text.insert(text.end(), words.begin(), words.end());
  return text;
}

// Entries other than text start with '#'; the characters of consecutive DrawChar calls make one
// text entry.
inline DisplayDriver KeysDriver() {
  DisplayDriver d = DriverTemplate('E');
  d.ClearTextWindow = [](Program& p) {
    story::text_window_log->push_back("#clear");
    DriverTemplate('E').ClearTextWindow(p);
  };
  d.ShowPictureWindow = [](Program& p) {
    story::text_window_log->push_back("#window");
    DriverTemplate('E').ShowPictureWindow(p);
  };
  d.DrawPictureAt = [](Program& p, std::uint16_t x, std::uint16_t y, std::uint16_t w,
                       std::uint16_t h) {
    story::text_window_log->push_back("#draw " + std::to_string(x) + "," + std::to_string(y) + " " +
                                      std::to_string(w) + "x" + std::to_string(h));
    DriverTemplate('E').DrawPictureAt(p, x, y, w, h);
  };
  d.DrawChar = [](Program& p, std::uint16_t glyph) {
    std::vector<std::string>& log = *story::text_window_log;
    if (log.empty() || (!log.back().empty() && log.back()[0] == '#')) log.emplace_back();
    log.back() += static_cast<char>(glyph + 32);
    DriverTemplate('E').DrawChar(p, glyph);
  };
  return d;
}

// Everything a checkpoint and a saved game hold.
struct Position {
  std::vector<std::uint8_t> flags;
  std::vector<std::uint8_t> persons;
  int episode, persons_met, person, picture, picture_x, picture_y, text;
  bool operator==(const Position&) const = default;
};

inline void PrintTo(const Position& q, std::ostream* os) {
  *os << "episode " << q.episode << " met " << q.persons_met << " person " << q.person
      << " picture " << q.picture << " at " << q.picture_x << "," << q.picture_y << " text "
      << q.text;
}

class KeysTest : public story::StoryTest {
 protected:
  // Episode texts: text t + 11 reads "E<episode>T<t>". Game picture n is n columns by 8 lines, so
  // the log tells the pictures apart by their size. Person 1 is at step 1 (state 0), person 2 at
  // step 2 (state 11) in episode 0; episode 1's persons have firstState 60 + index.
  KeysTest() : story_(kit::MinimalStory(2)) {
    p_.display.Driver = KeysDriver();
    for (int episode = 0; episode < 2; ++episode) {
      kit::EpisodeFiles& files = story_.episodes[episode];
      files.texts.clear();
      for (int t = 1; t <= 12; ++t) {
        files.texts.push_back(TextOf("E" + std::to_string(episode) + "T" + std::to_string(t)));
      }
      for (int n = 1; n <= 6; ++n) {
        files.pictures[n] = kit::SolidPicture(n, 8, static_cast<std::uint8_t>(8 + n));
      }
    }
    kit::World& first = story_.episodes[0].world;
    first.persons[0] = {0, 1, 1, 0};
    first.persons[1] = {10, 1, 2, 0};
    for (int i = 0; i < kPersonCount; ++i) {
      story_.episodes[1].world.persons[i].firstState = static_cast<std::uint8_t>(60 + i);
    }
  }

  // Episode 0 loaded as the main loop's first pass has it: checkpoint written, log emptied.
  void Start() {
    WriteStory(story_);
    LoadColours();
    LoadEpisode(p_);
    LoadWorld(p_, 0);
    WriteCheckpoint(p_);
    log_.clear();
  }

  // The EGA colour file as start-up reads it: colour numbers moved to the high four bits.
  void LoadColours() {
    const platform::DosResult opened = machine_.files.Open("E", platform::DosAccess::kRead);
    ASSERT_TRUE(opened.ok());
    machine_.files.Read(opened.value, p_.display.ColourFile);
    machine_.files.Close(opened.value);
    for (auto& byte : p_.display.ColourFile) byte = static_cast<std::uint8_t>(byte << 4);
  }

  Position Now() const {
    return {{p_.world.FlagTable.begin(), p_.world.FlagTable.end()},
            {p_.world.PersonTable.begin(), p_.world.PersonTable.end()},
            p_.story.EpisodeNumber,
            p_.story.PersonsMet,
            p_.story.CurrentPerson,
            p_.pictures.StoryPicture,
            p_.pictures.StoryPictureX,
            p_.pictures.StoryPictureY,
            p_.story.StoryText};
  }

  // A play position unlike the start: flags, persons, person 2 current, picture 3, text 4.
  void Wander() {
    p_.world.FlagTable[3] = 7;
    p_.world.FlagTable[200] = 9;
    p_.world.PersonTable[4 * 1 + 2] = 3;  // person 2 at step 3: state 12
    p_.world.PersonTable[4 * 4 + 1] = 1;
    p_.story.PersonsMet = 1;
    p_.story.CurrentPerson = 2;
    p_.pictures.StoryPicture = 3;
    p_.pictures.StoryPictureX = 40;
    p_.pictures.StoryPictureY = 24;
    p_.story.StoryText = 4;
  }

  std::filesystem::path SavePath(const std::string& name) const {
    return folders_.root / "save" / name;
  }
  story::Bytes ReadSaved(const std::string& name) const {
    std::ifstream in(SavePath(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void WriteSaved(const std::string& name, const story::Bytes& bytes) const {
    std::ofstream out(SavePath(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  // The four planes of the EGA's screen, the pointer taken off for the copy.
  std::vector<std::uint8_t> Screen() {
    const bool shown = p_.input.PointerVisible == 1;
    if (shown) HidePointer(p_);
    const auto& ega = static_cast<const platform::Ega&>(*machine_.video);
    std::vector<std::uint8_t> planes;
    for (int plane = 0; plane < 4; ++plane) {
      const auto bytes = ega.plane(plane);
      planes.insert(planes.end(), bytes.begin(), bytes.begin() + 16000);
    }
    if (shown) ShowPointer(p_);
    return planes;
  }

  bool Logged(const std::string& entry) const {
    return std::find(log_.begin(), log_.end(), entry) != log_.end();
  }
  bool LoggedPart(const std::string& part) const {
    return std::any_of(log_.begin(), log_.end(),
                       [&](const std::string& e) { return e.find(part) != std::string::npos; });
  }

  // Runs the main loop until it waits for a key the script does not have. With
  // EpisodeChangedFlag 1 it picks up after its episode start, so no new checkpoint is written.
  void RunMainLoop() {
    EXPECT_EQ(host::RunToExit([&]() -> int { MainLoop(p_); }), story::kScriptUsedUp);
  }

  kit::StoryFolder story_;
};

}  // namespace pp::testing::keys
