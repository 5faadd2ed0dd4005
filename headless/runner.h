#pragma once
// The headless run: the program on a machine with its input from a script, snapshots as PNG
// files, the speaker's sound as a WAV file, and machine time as fast as the program allows.
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "headless/input_script.h"
#include "headless/script_host.h"
#include "headless/script_stream.h"
#include "platform/machine.h"

namespace pp::headless {

struct HeadlessOptions {
  std::vector<ScriptStep> script;
  // Steps read as the run goes, after those of `script`.
  std::shared_ptr<ScriptStream> stream;
  std::filesystem::path snapshots_dir = ".";
  // Where the speaker's sound goes as WAV; empty for none.
  std::filesystem::path record_audio;
  platform::Cycles idle_limit = platform::MillisecondsToCycles(5000);
  // Where zone: and choose: point (the program's world); null where the program has none.
  const ZoneTargets* zones = nullptr;
  // Where the shown texts go as a transcript; none when null.
  std::ostream* transcript = nullptr;
  // What the script's expect: steps check, and the script's name in their failures.
  Expectations* expectations = nullptr;
  std::string script_name = "input script";
};

// The program to run: the engine's entry in the launcher, a small stand-in in tests. Returns the
// exit status; a platform::ProgramExit thrown through it counts the same.
using HeadlessProgram = std::function<int(platform::Machine&)>;

// Runs the program to its end and returns its exit status, or kStatusScriptUsedUp when the
// script ran out while it waited, or kStatusRunnerFailure when a snapshot or the recording could
// not be written. Messages go to `log`.
int RunHeadless(platform::Machine& machine, const HeadlessOptions& options,
                const HeadlessProgram& program, std::ostream& log);

// Reads and parses a whole input script from a file, or from standard input for "-".
bool LoadInputScript(const std::string& path, std::vector<ScriptStep>* steps, std::string* error);

// A headless run lasts seconds: memory freed is kept for the next snapshot rather than handed
// back to the system and faulted in again (half the run's page faults). Process-wide; for the
// headless program's start.
void KeepHeapForTheRun();

}  // namespace pp::headless
