/*
 * Checks the two command-line words, resets the play position and enters the main loop. Both
 * RunProgram overloads meet in ProgramEntry, which terminates with status 1 on an unknown adapter
 * letter or wrong marker before it resets anything. ResumeProgram goes straight to the main loop
 * with an unpacked resume point.
 */
#include "frame/entry.h"

#include "display/driver.h"
#include "format/adapters.h"
#include "frame/main_loop.h"
#include "frame/start_point.h"
#include "frame/startup.h"
#include "interaction/disk_error.h"
#include "platform/program_exit.h"
#include "program/program.h"

namespace pp {
namespace {

// The silent exits set no status of their own; 1 lets a launcher or script tell
// them from a played game.
constexpr int kWrongArgumentsStatus = 1;

[[noreturn]] void ProgramEntry(Program& p, const std::vector<std::string>& args,
                               const ProgramSettings& settings) {
  // A missing word reads as an empty one, which matches no letter and no
  // marker.
  const std::string& word1 = args.size() > 0 ? args[0] : std::string();
  const std::string& word2 = args.size() > 1 ? args[1] : std::string();

  const char letter = word1.empty() ? '\0' : word1[0];
  if (FindAdapter(letter) == nullptr) platform::Terminate(kWrongArgumentsStatus);
  SelectDisplayDriver(p, letter);
  // Only the leading bytes count: with the default marker "PPx" passes, while "P" fails at i = 1.
  for (std::size_t i = 0; i < settings.launcher_marker.size(); ++i) {
    if (i >= word2.size() || word2[i] != settings.launcher_marker[i]) {
      platform::Terminate(kWrongArgumentsStatus);
    }
  }

  p.replay.ReplayRunning = 0;
  p.frame.EpisodeChangedFlag = 0;
  p.story.CurrentPerson = 0;
  p.story.EpisodeNumber = 0;
  p.story.CurrentState = 0;
  p.story.CurrentStep = 0;
  p.replay.ReplayReadIndex = 0;
  p.replay.ReplayWriteIndex = 0;

  p.frame.AdapterLetter = letter;
  // Must follow the zeroing above, which would overwrite an episode or state set earlier.
  if (settings.start) StartAt(p, letter, *settings.start);
  Initialise(p, letter);
  MainLoop(p);
}

}  // namespace

void RunProgram(Program& program, const std::vector<std::string>& args,
                const ProgramSettings& settings) {
  // Installed before the call, as ProgramEntry never returns.
  program.disk.Prompt = RetryPrompt;
  ProgramEntry(program, args, settings);
}

// Skips the argument checks and the zeroing, so the restored position stands.
void ResumeProgram(Program& program, std::uint32_t point) {
  program.disk.Prompt = RetryPrompt;
  ResumeMainLoop(program, ResumePoint::Unpack(point));
}

void RunProgram(platform::Machine& machine, const std::vector<std::string>& args,
                const ProgramSettings& settings) {
  Program program(machine);
  RunProgram(program, args, settings);
}

}  // namespace pp
