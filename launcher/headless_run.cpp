/*
 * Turns a plan into the options of the headless runner and plays the program under it. The zone
 * targets and the expectations both refer to the one Program that the runner's callback starts, so
 * they see the state of the game being played. The status from the runner passes through
 * TranscriptChecked before it is returned.
 */
#include "launcher/headless_run.h"

#include <string>
#include <vector>

#include "command_line/printable.h"
#include "frame/entry.h"
#include "headless/expectations.h"
#include "headless/runner.h"
#include "headless/zone_targets.h"
#include "kit/diagnostics.h"
#include "program/program.h"

namespace pp::launcher {
namespace {

// The zones' names of every episode of the sources, for an input script's zone: steps.
std::vector<headless::ZoneNames> ZoneNamesOf(const kit::StoryNames& names) {
  // The position in the result is the episode's index, so an episode without names must keep its
  // place.
  std::vector<headless::ZoneNames> out;
  for (const kit::EpisodeNames& episode : names.episodes) {
    headless::ZoneNames zones;
    for (std::size_t z = 0; z < zones.size(); ++z) zones[z] = episode.zones[z].name;
    out.push_back(zones);
  }
  return out;
}

// The states' and flags' names of every episode, for an input script's expect: steps.
std::vector<headless::StateFlagNames> StateFlagNamesOf(const kit::StoryNames& names) {
  // Sized up front, so that out[e] belongs to the same episode as names.episodes[e].
  std::vector<headless::StateFlagNames> out(names.episodes.size());
  for (std::size_t e = 0; e < names.episodes.size(); ++e) {
    for (std::size_t s = 0; s < out[e].states.size(); ++s) {
      out[e].states[s] = names.episodes[e].states[s].name;
    }
    out[e].flags = names.episodes[e].flags;
  }
  return out;
}

}  // namespace

int RunHeadlessPlan(RunPlan& plan, platform::Machine& machine, std::ostream& log) {
  headless::HeadlessOptions run;
  // Opened before the program is made, so a script that cannot be opened ends the run before
  // anything is played.
  if (!plan.options.input.empty()) {
    std::string error;
    if (!headless::OpenInputScript(plan.options.input, &run.stream, &error)) {
      log << "panelplay: " << error << "\n";
      return headless::kStatusRunnerFailure;
    }
  }
  run.snapshots_dir = plan.options.snapshots_dir;
  run.record_audio = plan.options.record_audio;
  // zone: and choose: read the world the program has loaded, and the sources' zone names.
  Program program(machine);
  const headless::ZoneTargets zones(
      program, plan.sources ? ZoneNamesOf(plan.sources->names) : std::vector<headless::ZoneNames>{},
      kit::DidYouMean);
  // The options hold only the address of this local, as they do for expectations, so both must
  // live until RunHeadless is done.
  run.zones = &zones;
  headless::Expectations expectations(program,
                                      plan.sources ? StateFlagNamesOf(plan.sources->names)
                                                   : std::vector<headless::StateFlagNames>{},
                                      kit::DidYouMean);
  run.expectations = &expectations;
  run.script_name = plan.options.input == "-" ? "standard input" : Printable(plan.options.input);
  run.transcript = plan.transcript;
  // RunHeadless is an argument here, so the whole run is over before TranscriptChecked starts. The
  // callback ignores its parameter, as the program is already bound to this machine, and it has no
  // return statement, so RunProgram must not return.
  return TranscriptChecked(
      plan,
      headless::RunHeadless(
          machine, run,
          [&](platform::Machine&) -> int { RunProgram(program, plan.engine_words, plan.program); },
          log),
      log);
}

}  // namespace pp::launcher
