#include "app/desktop_run.h"

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>

#include "app/sdl_desktop.h"
#include "frame/entry.h"
#include "frame/main_loop.h"
#include "frame/restart.h"
#include "launcher/source_watch.h"
#include "program/program.h"
#include "session/session.h"

namespace pp::app {

int RunDesktopPlan(launcher::RunPlan& plan, platform::Machine& machine) {
  const launcher::Options& options = plan.options;
  Program program(machine);
  DesktopOptions desktop_options;
  desktop_options.settings = plan.settings;
  desktop_options.story = plan.story;
  desktop_options.title =
      options.data_dir.empty() ? std::string("panelplay demo") : plan.shown_story + " - panelplay";
  desktop_options.screenshot_dir = launcher::ScreenshotDir(plan.dirs, options.save_dir);
  desktop_options.trace_frames = options.trace_frames;
  desktop_options.save_dir = options.save_dir;
  desktop_options.config_file = launcher::ConfigFilePath(plan.dirs);
  session::Session session(program);
  desktop_options.session = &session;
  desktop_options.live_zone = [&program](int row, int column) {
    return LiveZoneAt(program,
                      {static_cast<std::uint16_t>(row), static_cast<std::uint16_t>(column)}) != 0;
  };
  desktop_options.transcript = plan.transcript;
  std::optional<launcher::SourceWatch> watch;
  if (options.watch) {
    watch.emplace(options.data_dir);
    desktop_options.watch = launcher::WatchCallback(*watch, machine, std::cerr, options.language);
  }
  return launcher::TranscriptChecked(
      plan,
      RunDesktop(
          machine, desktop_options,
          [&]() -> int {
            launcher::RestartOnRebuild(
                [&] { RunProgram(program, plan.engine_words, plan.program); },
                [&] { RestartEpisodeReplaying(program); });
          },
          [&session] { session.EndPlay(); }, std::cerr),
      std::cerr);
}

}  // namespace pp::app
