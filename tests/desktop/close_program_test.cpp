// Closing the window: the program ends as its confirmed quit does, whenever the window closes.
#include "desktop/close_program.h"
#include "host/run_to_exit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frame/entry.h"
#include "host/host.h"
#include "kit/story_folder.h"
#include "music/music_player.h"
#include "platform/program_exit.h"

namespace pp::app {
namespace {

// Closes as the desktop host does when the player closes the window: at the title page, or in
// the first episode (Space pressed until the music handler is on).
class ClosingHost final : public host::Host {
 public:
  ClosingHost(Program& program, bool in_episode) : program_(program), in_episode_(in_episode) {}

  // Waits for the chosen moment, then closes. Calls in text mode do nothing; in the episode case
  // Space is fed until MusicTick owns the timer vector. polls_ grows only on calls that get past
  // both checks, so 199 of those return and the 200th ends the program.
  void PumpInput(platform::Machine& machine) override {
    const bool graphics = machine.video->scan_mode() != platform::ScanMode::kText80x25;
    const bool music_on = machine.clock.GetVector(platform::kTimerTickVector).handler == &MusicTick;
    if (!graphics) return;
    if (in_episode_ && !music_on) {
      // Pushed only into an empty buffer, so unread Spaces do not pile up.
      if (machine.console.Empty()) machine.console.PushByte(' ');
      return;
    }
    // A while later, so the program is waiting in its own loop.
    if (++polls_ < 200) return;
    // Both are noted before EndLikeQuit, because the test expects it to take the music handler off
    // and return to text mode; read afterwards, they would not show the moment of closing.
    music_was_on_ = music_on;
    mode_before_ = machine.video->scan_mode();
    EndLikeQuit(program_);
    platform::Terminate(0);
  }
  void QueueSound(std::span<const platform::SpeakerEvent>, platform::Cycles) override {}
  void PresentFrame(const platform::VideoAdapter&) override {}
  void KeepTime(platform::Cycles) override {}

  bool music_was_on_ = false;
  // Starts as text mode, so the test's check for graphics fails if the closing branch never ran.
  platform::ScanMode mode_before_ = platform::ScanMode::kText80x25;

 private:
  Program& program_;
  bool in_episode_;
  int polls_ = 0;
};

TEST(CloseProgramTest, EndsLikeTheConfirmedQuitAtAnyPoint) {
  const std::filesystem::path root = std::filesystem::path(PP_BINARY_DIR) / "close_program_test";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "data");
  std::filesystem::create_directories(root / "saves");
  ASSERT_TRUE(kit::WriteStoryFolder(kit::MinimalStory(1), root / "data"));

  struct Case {
    const char* when;
    bool in_episode;
  };
  for (const Case& c : {Case{"at the title page", false}, Case{"in the first episode", true}}) {
    for (const char* adapter : {"E", "C", "A", "T", "H"}) {
      SCOPED_TRACE(testing::Message() << c.when << ", adapter " << adapter);
      platform::MachineConfig config = platform::DefaultMachineConfig();
      // The same letter picks the machine's adapter here and goes to the program as its first
      // argument below, so the two agree.
      config.adapter = platform::AdapterForLetter(*adapter).value();
      config.data_dir = root / "data";
      config.save_dir = root / "saves";
      platform::Machine machine(config);
      Program program(machine);
      const platform::InterruptVector tick_before = machine.clock.GetVector(0x1C);
      ClosingHost closing(program, c.in_episode);
      host::HostDriver driver(closing);
      machine.SetHost(&driver);
      // The lambda has no return statement: RunProgram is left through Terminate, and the status
      // given there comes back from RunToExit.
      const int status = host::RunToExit([&]() -> int { RunProgram(program, {adapter, "PP"}); });
      // Detached while driver still exists, since driver is destroyed before machine.
      machine.SetHost(nullptr);

      EXPECT_EQ(status, 0);
      // Confirms the close came at the intended moment: music on in the episode, off at the title
      // page.
      EXPECT_EQ(closing.music_was_on_, c.in_episode);
      EXPECT_NE(closing.mode_before_, platform::ScanMode::kText80x25) << "closed in graphics";
      EXPECT_EQ(machine.clock.GetVector(0x1C), tick_before) << "the music handler is off the tick";
      EXPECT_EQ(machine.video->scan_mode(), platform::ScanMode::kText80x25);
    }
  }
}

}  // namespace
}  // namespace pp::app
