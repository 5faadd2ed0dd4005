#include "launcher/run_plan.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "command_line/printable.h"
#include "demo/demo_files.h"
#include "format/adapters.h"
#include "format/file_names.h"
#include "headless/runner.h"
#include "launcher/episode_files.h"
#include "launcher/old_saves.h"
#include "launcher/output_paths.h"
#include "launcher/settings_merge.h"
#include "launcher/start_option.h"
#include "launcher/story_identity.h"
#include "launcher/story_language.h"
#include "platform/memory_folder.h"
#include "words/translate.h"

namespace pp::launcher {
namespace {

constexpr int kFailure = headless::kStatusRunnerFailure;

// Makes the folders the run writes into; false after a message.
bool MakeFolders(const std::vector<std::string>& folders, std::ostream& log) {
  for (const std::string& dir : folders) {
    std::string error;
    if (!MakeFolder(dir, &error)) {
      log << "panelplay: " << error << "\n";
      return false;
    }
  }
  return true;
}

// Opens the transcript's file, or takes standard output for "-"; false after a message.
bool OpenTranscript(RunPlan& plan, std::ostream& log) {
  const std::string& name = plan.options.transcript;
  if (name == "-") {
    plan.transcript = &std::cout;
  } else if (!name.empty()) {
    std::string error;
    plan.transcript_file = durable::OutputFile::Open(name, &error);
    if (plan.transcript_file == nullptr) {
      log << "panelplay: " << Tr("cannot write the transcript {1}: {2}", {Printable(name), error})
          << "\n";
      return false;
    }
    plan.transcript = &plan.transcript_file->stream();
  }
  return true;
}

// --start and --flag into the engine's start point; false after a usage error's one line.
bool PlanStart(RunPlan& plan, std::ostream& log) {
  const Options& options = plan.options;
  if (options.start.empty() && options.flags.empty()) return true;
  std::string error = Tr("--flag needs --start: the flags are set at the start it names");
  if (!options.start.empty()) {
    plan.program.start = ParseStartPoint(options.start, options.flags,
                                         plan.sources ? &plan.sources->names : nullptr, &error);
  }
  if (plan.program.start) {
    // The built-in demo's files, or the story's folder.
    const std::unique_ptr<platform::Folder> data =
        options.data_dir.empty() ? std::make_unique<platform::MemoryFolder>(plan.machine.data_files)
                                 : OpenDataFolder(plan.source);
    if (!EpisodeInData(*data, plan.program.start->episode)) {
      error = Tr("--start: the story has no episode {1}",
                 {std::to_string(plan.program.start->episode)});
      plan.program.start.reset();
    }
  }
  if (plan.program.start) return true;
  log << "panelplay: " << Tr("{1} (see panelplay --help)", {Printable(error)}) << "\n";
  return false;
}

}  // namespace

std::unique_ptr<RunPlan> PlanRun(const CommandLine& command_line, bool desktop, std::ostream& log) {
  auto plan = std::make_unique<RunPlan>();
  Options& options = plan->options;
  options = command_line.options;
  const auto& engine_args = command_line.engine_args;
  plan->dirs = XdgDirsFrom([](const char* name) -> const char* { return std::getenv(name); });
  // Without --data the built-in demo story plays.
  plan->story = options.data_dir.empty() ? "demo" : StoryName(options.data_dir);
  if (!options.headless) {
    if (!desktop) {
      log << "panelplay: "
          << Tr("this build has no desktop front end (built without SDL); use --headless") << "\n";
      return nullptr;
    }
    plan->desktop = true;
    plan->settings = MergedSettings(options, plan->dirs, log);
    // The settings' language over the environment's, the command line's over both.
    if (!plan->settings.language.empty()) ChooseLanguage(plan->settings.language);
    options.adapter = std::string(1, plan->settings.adapter);
    options.launcher_marker = plan->settings.launcher_marker;
  }
  if (options.headless) headless::KeepHeapForTheRun();
  // The window's saves go into a folder of the story's own, named once the story is known.
  const bool own_save_folder = !options.headless && options.save_dir.empty();
  if (options.headless && options.save_dir.empty()) options.save_dir = ".";
  std::vector<std::string> folders;
  if (!own_save_folder) folders.push_back(options.save_dir);
  if (options.headless) folders.push_back(options.snapshots_dir);
  if (!MakeFolders(folders, log)) return nullptr;
  // The recording is written after the run; a folder it cannot go into is said now.
  if (std::string error; options.headless && !options.record_audio.empty() &&
                         !CanWriteFile(options.record_audio, Tr("the recording"), &error)) {
    log << "panelplay: " << error << "\n";
    return nullptr;
  }

  const std::optional<platform::AdapterKind> adapter =
      platform::AdapterForLetter(options.adapter.at(0));
  if (!adapter) {
    log << "panelplay: " << Tr("--adapter takes {1}", {JoinAdapterLetters(", ", Tr(" or "))})
        << "\n";
    return nullptr;
  }
  // The story: a data folder, or a zip or floppy image holding one, perhaps in a folder inside,
  // or a folder of the kit's sources, built in memory and played from there. Words given after
  // "--" test the entry itself, so any folder will do for them.
  if (DataKindOf(options.data_dir) == DataKind::kSourceFolder) {
    plan->sources = BuildSourceStory(options.data_dir, log);
    if (!plan->sources) return nullptr;
    plan->source.data_folder = [files = plan->sources->files] {
      return std::make_unique<platform::MemoryFolder>(files);
    };
  } else if (!options.data_dir.empty() &&
             !ChooseStory(options.data_dir, options.save_dir, options.adapter.at(0), !engine_args,
                          &plan->source, log)) {
    return nullptr;
  }
  if (options.watch && (!plan->sources || options.headless)) {
    log << "panelplay: "
        << Tr("--watch needs the window and --data naming a story's source folder (its "
              "story.toml)")
        << "\n";
    return nullptr;
  }
  if (!options.data_dir.empty() && !engine_args &&
      !CheckEpisodeFiles(plan->source, options.data_dir, options.adapter.at(0), log)) {
    return nullptr;
  }
  // Which story this is, by its own name or its files, for the window's title and save folder.
  plan->shown_story = plan->story;
  if (plan->desktop) {
    StoryIdentity identity{.name = std::string(demo::kDemoName), .save_folder = plan->story};
    if (!options.data_dir.empty()) identity = IdentifyStory(*OpenDataFolder(plan->source));
    plan->shown_story = DisplayName(identity, plan->story);
    if (own_save_folder) {
      options.save_dir = DefaultSaveDir(plan->dirs, identity.save_folder).string();
      // Before, a story's saves went into the folder named after its data folder.
      if (!PrepareOwnSaveFolder(options.save_dir, DefaultSaveDir(plan->dirs, plan->story),
                                plan->shown_story, log)) {
        return nullptr;
      }
    }
  }
  if (!PrepareSaveFolder(options.save_dir, plan->save_lock, log)) return nullptr;

  platform::MachineConfig& config = plan->machine;
  config = platform::DefaultMachineConfig();
  config.adapter = *adapter;
  config.data_dir = plan->source.data_dir;
  if (options.data_dir.empty()) config.data_files = demo::DemoFiles();
  config.data_folder = plan->source.data_folder;
  if (!PickStoryLanguage(*plan, log)) return nullptr;
  config.save_dir = options.save_dir;
  config.unflushed_saves = {kCheckpointName, kCheckpointTemporaryName};
  if (options.dos_pool_paragraphs) config.dos_pool_paragraphs = *options.dos_pool_paragraphs;
  if (options.near_heap_bytes) config.near_heap_bytes = *options.near_heap_bytes;

  if (!OpenTranscript(*plan, log)) return nullptr;
  if (!PlanStart(*plan, log)) return nullptr;
  plan->program.launcher_marker = {options.launcher_marker[0], options.launcher_marker[1]};
  // The launcher's own words: the adapter letter, then the marker the engine looks for.
  plan->engine_words = engine_args
                           ? *engine_args
                           : std::vector<std::string>{options.adapter, options.launcher_marker};
  return plan;
}

int TranscriptChecked(RunPlan& plan, int status, std::ostream& log) {
  std::string error = Tr("a write failed");
  if (plan.transcript != nullptr &&
      (!*plan.transcript ||
       (plan.transcript_file != nullptr && !plan.transcript_file->Finish(&error)))) {
    log << "panelplay: "
        << Tr("the transcript {1} was not written whole: {2}",
              {Printable(plan.options.transcript), error})
        << "\n";
    return kFailure;
  }
  return status;
}

}  // namespace pp::launcher
