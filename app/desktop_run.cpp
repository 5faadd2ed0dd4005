/*
 * Fills the window's options from a launch plan and gives the window a callback that plays the
 * story once per call. The first call uses the machine passed in; a later one builds another from
 * the plan, so nothing of the finished play remains in it. Each call puts a program and a session
 * on that machine, binds them to the host, runs the engine to its exit and unbinds them. The
 * window's final status then goes through the transcript check.
 */
#include "app/desktop_run.h"

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>

#include "app/sdl_desktop.h"
#include "frame/entry.h"
#include "frame/main_loop.h"
#include "frame/restart.h"
#include "host/run_to_exit.h"
#include "launcher/source_watch.h"
#include "program/program.h"
#include "session/session.h"
#include "words/translate.h"

namespace pp::app {

int RunDesktopPlan(launcher::RunPlan& plan, platform::Machine& machine) {
  const launcher::Options& options = plan.options;
  DesktopOptions desktop_options;
  desktop_options.settings = plan.settings;
  desktop_options.story = plan.story;
  desktop_options.title = Tr("{1} - panelplay", {plan.shown_story});
  desktop_options.screenshot_dir = launcher::ScreenshotDir(plan.dirs, options.save_dir);
  desktop_options.trace_frames = options.trace_frames;
  desktop_options.save_dir = options.save_dir;
  desktop_options.config_file = launcher::ConfigFilePath(plan.dirs);
  desktop_options.transcript = plan.transcript;
  // Play again starts the story on a machine made anew, as a new start of the program would.
  std::optional<platform::Machine> fresh;
  int plays = 0;
  auto play = [&](SdlHost& host) -> DesktopPlay {
    // A third play destroys the second's machine here; the program and session that used it were
    // locals of that call and are already gone.
    if (plays++ > 0) fresh.emplace(plan.machine);
    platform::Machine& m = fresh ? *fresh : machine;
    Program program(m);
    session::Session session(program);
    PlayBinding binding;
    binding.session = &session;
    binding.live_zone = [&program](int row, int column) {
      return LiveZoneAt(program,
                        {static_cast<std::uint16_t>(row), static_cast<std::uint16_t>(column)}) != 0;
    };
    binding.on_close = [&session] { session.EndPlay(); };
    std::optional<launcher::SourceWatch> watch;
    if (options.watch) {
      watch.emplace(options.data_dir);
      binding.watch = launcher::WatchCallback(*watch, m, std::cerr, options.language);
    }
    // The session binds the window to the machine, and lets go however the run ends.
    host.BindPlay(std::move(binding));
    // Declared after the program, session and watch, so it is destroyed before them: the host lets
    // go of callbacks that refer to them while they still exist.
    struct Unbind {
      SdlHost& host;
      session::Session& session;
      ~Unbind() {
        session.Detach();
        host.BindPlay({});
      }
    } unbind{host, session};
    session.Attach(host);
    const int status = host::RunToExit([&]() -> int {
      launcher::RestartOnRebuild([&] { RunProgram(program, plan.engine_words, plan.program); },
                                 [&] { RestartEpisodeReplaying(program); });
    });
    // Playing again needs a status of 0; a play that ends with 1 gives {1, false}.
    return {status, session.play_again() && status == 0};
  };
  return launcher::TranscriptChecked(plan, RunDesktop(desktop_options, play, std::cerr), std::cerr);
}

}  // namespace pp::app
