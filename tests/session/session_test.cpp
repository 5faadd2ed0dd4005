// The session: what the game waits for and what each wait allows, seen from a real run; the
// menu's save and load sent as the game's keys; a save's outcome told by the save folder itself,
// a failing one included.
#include "session/session.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "frame/entry.h"
#include "host/run_to_exit.h"
#include "kit/story_folder.h"
#include "platform/faulty_folder.h"
#include "platform/machine.h"
#include "platform/program_exit.h"
#include "slots/slot_info.h"

namespace pp::session {
namespace {

std::filesystem::path StoryRoot() {
  static const std::filesystem::path root = [] {
    // A folder of this process's own: ctest runs each case as a process of its own, side by
    // side, and one case's clearing must not pull the story from under another.
    const std::filesystem::path r =
        std::filesystem::path(PP_BINARY_DIR) / ("session_test." + std::to_string(::getpid()));
    std::filesystem::remove_all(r);
    std::filesystem::create_directories(r / "data");
    EXPECT_TRUE(kit::WriteStoryFolder(kit::MinimalStory(1), r / "data"));
    return r;
  }();
  // Removed when the process ends, so that side-by-side runs leave nothing behind.
  static const struct RemovedAtExit {
    std::filesystem::path path;
    ~RemovedAtExit() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  } removed{root};
  return root;
}

// Plays as a front end does: at each poll the session's keys go to the game; where the game
// only waits for a key (a text, the disk-error prompt) a Space answers it; at every other wait
// `step` decides.
class SessionHost final : public host::Host {
 public:
  using Step = std::function<void(Session&, Wait)>;
  SessionHost(Session& session, Step step) : session_(session), step_(std::move(step)) {}

  void PumpInput(platform::Machine& machine) override {
    session_.Update();
    for (const host::DosKey& key : session_.TakeKeys()) {
      if (key.extended()) {
        machine.console.PushExtended(key.scan_code);
      } else {
        machine.console.PushByte(key.code);
      }
    }
    const Wait wait = session_.wait();
    while (std::optional<SaveReport> report = session_.TakeReport()) {
      reports.push_back(*report);
      report_waits.push_back(wait);
    }
    while (std::optional<LoadReport> report = session_.TakeLoadReport()) {
      load_reports.push_back(*report);
      load_report_waits.push_back(wait);
    }
    if (waits.empty() || waits.back() != wait) waits.push_back(wait);
    if (!machine.console.Empty()) return;
    // Guards against a run that never ends.
    if (++polls_ > 2'000'000) platform::Terminate(99);
    if (wait == Wait::kKey && !session_.saving()) {
      machine.console.PushByte(' ');
    } else if (wait != Wait::kBusy && wait != Wait::kKey) {
      step_(session_, wait);
    }
  }
  void QueueSound(std::span<const platform::SpeakerEvent>, platform::Cycles) override {}
  void PresentFrame(const platform::VideoAdapter&) override {}
  void KeepTime(platform::Cycles) override {}

  std::vector<Wait> waits;
  std::vector<SaveReport> reports;
  // The wait at which each report came.
  std::vector<Wait> report_waits;
  std::vector<LoadReport> load_reports;
  std::vector<Wait> load_report_waits;

 private:
  Session& session_;
  Step step_;
  long polls_ = 0;
};

struct Game {
  std::filesystem::path saves;
  platform::Machine machine;
  Program program;
  explicit Game(const std::string& name)
      : saves(Prepare(name)), machine(Config(saves)), program(machine) {}

  static std::filesystem::path Prepare(const std::string& name) {
    const std::filesystem::path saves = StoryRoot() / name;
    std::filesystem::remove_all(saves);
    std::filesystem::create_directories(saves);
    return saves;
  }
  static platform::MachineConfig Config(const std::filesystem::path& saves) {
    platform::MachineConfig config = platform::DefaultMachineConfig();
    config.data_dir = StoryRoot() / "data";
    config.save_dir = saves;
    return config;
  }
  // Plays until the program ends; its status.
  int Play(Session& session, SessionHost& host) {
    session.Attach(host);
    const int status = host::RunToExit([&]() -> int { RunProgram(program, {"E", "PP"}); });
    session.Detach();
    return status;
  }
};

host::Frame Screen(std::uint32_t colour) {
  return host::Frame{4, 3, std::vector<std::uint32_t>(12, colour)};
}

std::vector<Action> AllActions() {
  return {Action::kSave,   Action::kLoad,  Action::kQuit,      Action::kAgain,
          Action::kReplay, Action::kMusic, Action::kSlotDigit, Action::kCancel,
          Action::kYes,    Action::kNo,    Action::kAnyKey,    Action::kPlayAgain};
}

TEST(SessionTest, EachWaitAllowsItsOwnActions) {
  using A = Action;
  struct Case {
    Wait wait;
    std::vector<Action> allowed;
  };
  const std::vector<Case> cases = {
      {Wait::kBusy, {}},
      {Wait::kCommand, {A::kSave, A::kLoad, A::kQuit, A::kAgain, A::kReplay, A::kMusic}},
      {Wait::kChoice, {A::kSave, A::kQuit, A::kAgain, A::kReplay, A::kMusic}},
      {Wait::kSaveSlot, {A::kSlotDigit, A::kCancel}},
      {Wait::kLoadSlot, {A::kSlotDigit, A::kCancel}},
      {Wait::kQuitAnswer, {A::kYes, A::kNo}},
      {Wait::kKey, {A::kAnyKey}},
      {Wait::kStoryEnd, {A::kQuit, A::kPlayAgain}},
  };
  for (const Case& c : cases) {
    for (const Action a : AllActions()) {
      const bool listed = std::find(c.allowed.begin(), c.allowed.end(), a) != c.allowed.end();
      EXPECT_EQ(Allows(c.wait, a), listed) << WaitName(c.wait) << ", action " << int(a);
    }
  }
}

TEST(SessionTest, AMenuSaveIsTheGamesOwnAndReportedWhenTheSlotIsWritten) {
  Game run("save");
  Session session(run.program);
  int step = 0;
  std::vector<bool> refused;
  SessionHost host(session, [&](Session& s, Wait wait) {
    if (wait == Wait::kCommand && step == 0) {
      // Nothing of a prompt is taken at a command.
      refused.push_back(!s.Do(Action::kYes) && !s.Do(Action::kSlotDigit, 3));
      ASSERT_TRUE(s.Save(3, Screen(0x00AA00)));
      EXPECT_FALSE(s.Save(4, Screen(0))) << "one save at a time";
      step = 1;
    } else if (wait == Wait::kCommand && step == 1) {
      ASSERT_TRUE(s.Load(3));
      step = 2;
    } else if (wait == Wait::kCommand && step == 2) {
      ASSERT_TRUE(s.Quit());
      step = 3;
    } else if (wait == Wait::kQuitAnswer && step == 3) {
      refused.push_back(!s.Save(5, {}) && !s.Load(3) && !s.Quit());
      ASSERT_TRUE(s.Do(Action::kNo));
      step = 4;
    } else if (wait == Wait::kCommand && step == 4) {
      ASSERT_TRUE(s.Quit());
      step = 5;
    } else if (wait == Wait::kQuitAnswer && step == 5) {
      ASSERT_TRUE(s.Do(Action::kYes));
    }
  });
  EXPECT_EQ(run.Play(session, host), 0);

  ASSERT_EQ(host.reports.size(), 1u);
  EXPECT_EQ(host.reports[0].kind, SaveReport::Kind::kSaved);
  EXPECT_EQ(host.reports[0].slot, 3);
  EXPECT_EQ(host.reports[0].screen.rgb, Screen(0x00AA00).rgb) << "the screen at the request";
  // Told once the slot is written, at the game's "saved" text, which the session's Space ends.
  EXPECT_EQ(host.report_waits, std::vector<Wait>{Wait::kKey});
  EXPECT_TRUE(std::filesystem::exists(run.saves / "skar3"));
  EXPECT_FALSE(std::filesystem::exists(run.saves / "skar3.tmp"));
  EXPECT_FALSE(std::filesystem::exists(run.saves / "skar4"));
  EXPECT_EQ(refused, (std::vector<bool>{true, true}));
  EXPECT_TRUE(session.TakeFolderChanged());
  EXPECT_FALSE(session.TakeFolderChanged()) << "told once";
  // The waits the game went through: its first text, then the save's slot prompt and its
  // "saved" text, the load's, and the quit prompt twice, each back to a command.
  using W = Wait;
  EXPECT_EQ(host.waits, (std::vector<Wait>{W::kKey, W::kCommand, W::kSaveSlot, W::kKey, W::kCommand,
                                           W::kLoadSlot, W::kKey, W::kCommand, W::kQuitAnswer,
                                           W::kCommand, W::kQuitAnswer}));
}

TEST(SessionTest, ASlotDigitAtTheGamesOwnSavePromptIsReportedAsASave) {
  Game run("prompt_save");
  Session session(run.program);
  int step = 0;
  SessionHost host(session, [&](Session& s, Wait wait) {
    if (wait == Wait::kCommand && step == 0) {
      run.machine.console.PushByte('s');  // the player's own key
      step = 1;
    } else if (wait == Wait::kSaveSlot && step == 1) {
      ASSERT_TRUE(s.Do(Action::kSlotDigit, 6));
      EXPECT_TRUE(s.saving());
      step = 2;
    } else if (wait == Wait::kCommand && step == 2) {
      ASSERT_TRUE(s.Quit());
      step = 3;
    } else if (wait == Wait::kQuitAnswer && step == 3) {
      ASSERT_TRUE(s.Do(Action::kYes));
    }
  });
  EXPECT_EQ(run.Play(session, host), 0);
  ASSERT_EQ(host.reports.size(), 1u);
  EXPECT_EQ(host.reports[0].kind, SaveReport::Kind::kSaved);
  EXPECT_EQ(host.reports[0].slot, 6);
  EXPECT_TRUE(host.reports[0].screen.rgb.empty()) << "no screen was kept for it";
  // At the game's "saved" text, which the player's key ends: the session sends none of its own.
  EXPECT_EQ(host.report_waits, std::vector<Wait>{Wait::kKey});
  EXPECT_TRUE(std::filesystem::exists(run.saves / "skar6"));
}

TEST(SessionTest, AFailedSaveIsReportedFromTheFolderAndThePlayerAnswersTheGamesPrompt) {
  struct Case {
    const char* what;
    platform::FaultPlan plan;
  };
  std::vector<Case> cases(4);
  cases[0].what = "read-only disk";
  cases[0].plan.read_only = true;
  cases[1].what = "no room for the copy";
  cases[1].plan.fail_create = {"SKAR3.TMP"};
  cases[2].what = "a write cut short";
  cases[2].plan.half_write = {"skar3.tmp"};
  cases[3].what = "no rename into the slot";
  cases[3].plan.fail_rename = {"skar3"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game run(std::string("fail-") + std::to_string(&c - cases.data()));
    // Faults at the folder below the session's, as a disk gives them.
    platform::InjectFaults(run.machine.files).SetPlan(c.plan);
    Session session(run.program);
    int step = 0;
    bool settled_before_command = false;
    int answered_yes = 0;
    const SessionHost* self = nullptr;
    SessionHost host(session, [&](Session& s, Wait wait) {
      if (wait == Wait::kCommand && step == 0) {
        ASSERT_TRUE(s.Save(3, Screen(0x0000AA)));
        step = 1;
      } else if (wait == Wait::kCommand && step == 1) {
        // Back at a command after the game's disk-error prompt, which the host answered: the
        // report came before.
        settled_before_command = !s.saving() && self->reports.size() == 1;
        ASSERT_TRUE(s.Quit());
        step = 2;
      } else if (wait == Wait::kQuitAnswer) {
        ++answered_yes;
        s.Do(Action::kYes);
      }
    });
    self = &host;
    const int status = run.Play(session, host);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(answered_yes, 1);
    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_EQ(host.reports[0].kind, SaveReport::Kind::kFailed);
    EXPECT_EQ(host.reports[0].slot, 3);
    EXPECT_TRUE(settled_before_command);
    // Told while the game's disk-error prompt waits for its key, not on the way back.
    EXPECT_EQ(host.report_waits, std::vector<Wait>{Wait::kKey});
    EXPECT_FALSE(std::filesystem::exists(run.saves / "skar3"));
  }
}

TEST(SessionTest, ALoadIsReportedBackAtTheCommandAsLoadedOrNot) {
  struct Case {
    const char* what;
    bool saved_first;
    bool cut_short;
    bool loaded;
  };
  const Case cases[] = {
      {"a slot saved before", true, false, true},
      {"an empty slot", false, false, false},
      {"a slot cut short since", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game run(std::string("load-") + std::to_string(&c - cases));
    Session session(run.program);
    int step = c.saved_first ? 0 : 1;
    SessionHost host(session, [&](Session& s, Wait wait) {
      if (wait == Wait::kCommand && step == 0) {
        ASSERT_TRUE(s.Save(2, {}));
        step = 1;
      } else if (wait == Wait::kCommand && step == 1) {
        if (c.cut_short) std::filesystem::resize_file(run.saves / "skar2", 10);
        ASSERT_TRUE(s.Load(2));
        EXPECT_FALSE(s.Load(3)) << "one load at a time";
        step = 2;
      } else if (wait == Wait::kCommand && step == 2) {
        ASSERT_TRUE(s.Quit());
        step = 3;
      } else if (wait == Wait::kQuitAnswer) {
        s.Do(Action::kYes);
      }
    });
    EXPECT_EQ(run.Play(session, host), 0);
    ASSERT_EQ(host.load_reports.size(), 1u);
    EXPECT_EQ(host.load_reports[0].loaded, c.loaded);
    EXPECT_EQ(host.load_reports[0].slot, 2);
    // Once the game is back at the command, its text or disk-error prompt answered.
    EXPECT_EQ(host.load_report_waits, std::vector<Wait>{Wait::kCommand});
  }
}

TEST(SessionTest, GivesTheMachineItsSaveFolderBackAtItsEnd) {
  Game run("folder");
  platform::DosFiles& files = run.machine.files;
  platform::Folder* own = files.save_folder();
  {
    Session session(run.program);
    EXPECT_NE(dynamic_cast<NoticeFolder*>(files.save_folder()), nullptr);
  }
  EXPECT_EQ(files.save_folder(), own);
  // A folder put in front of the session's stays, and the session's, muted, tells no one.
  {
    Session session(run.program);
    platform::InjectFaults(files);
  }
  const platform::DosResult created = files.Create("after.dat");
  ASSERT_TRUE(created.ok());
  EXPECT_TRUE(files.Close(created.value).ok());
  EXPECT_TRUE(std::filesystem::exists(run.saves / "after.dat"));
}

}  // namespace
}  // namespace pp::session
