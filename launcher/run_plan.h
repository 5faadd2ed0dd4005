#pragma once
// One run, worked out from the command line before anything plays: the story and where it comes
// from, the save folder (locked), the machine, the engine's words and the transcript. The
// launcher hands it to the desktop front end or the headless runner, which only play it.
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "durable/output_file.h"
#include "frame/entry.h"
#include "launcher/options.h"
#include "launcher/save_folder.h"
#include "launcher/settings.h"
#include "launcher/source_story.h"
#include "launcher/story_source.h"
#include "platform/machine.h"

namespace pp::launcher {

struct RunPlan {
  // As given, with the desktop's settings (adapter, marker, save folder) folded in.
  Options options;
  XdgDirs dirs;
  // In a window: the settings it opens with.
  bool desktop = false;
  Settings settings;
  // The story's name ("demo" for the built-in one), for the window and the XDG folders.
  std::string story;
  // The story's name to show: its own, or its folder's (story) when it carries none.
  std::string shown_story;
  StorySource source;
  // The story's sources when --data named them, built in memory.
  std::optional<SourceStory> sources;
  // Held to the end of the game.
  SaveFolderLock save_lock;
  platform::MachineConfig machine;
  ProgramSettings program;
  // The engine's two words: the adapter letter and the marker, or those given after "--".
  std::vector<std::string> engine_words;
  // The transcript's stream (standard output for "-"), null without one; its file
  // (durable/output_file.h) when it names one.
  std::ostream* transcript = nullptr;
  std::unique_ptr<durable::OutputFile> transcript_file;
};

// Works out the run; null, after a message on `log`, when it cannot start. `desktop` says
// whether a window can be had (this program has the desktop front end).
std::unique_ptr<RunPlan> PlanRun(const CommandLine& command_line, bool desktop, std::ostream& log);

// The run's `status`, or the runner's failure when the transcript was not written whole (as a
// recording that failed fails the run); a transcript's file takes its name here.
int TranscriptChecked(RunPlan& plan, int status, std::ostream& log);

}  // namespace pp::launcher
