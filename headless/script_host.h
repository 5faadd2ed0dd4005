#pragma once
// The key feeder: the headless front end's Host. At each console poll that finds the
// type-ahead buffer empty it runs the script's next steps in order: a key goes into the buffer
// and ends the poll's turn, a wait lets machine time pass with no key, a snapshot writes the
// screen as shown, a stick or button step sets the game port, a point or click step hands the
// pointing device its event and ends the turn. So the flush at the start of a
// command never eats a scripted key, and a snapshot shows what the keys before it led to.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "headless/expectations.h"
#include "headless/input_script.h"
#include "headless/script_stream.h"
#include "headless/zone_targets.h"
#include "host/host.h"
#include "host/transcript.h"

namespace pp::headless {

// The run ended because the script was used up while the program waited for a key.
inline constexpr int kStatusScriptUsedUp = 3;
// An expect: step of the script did not hold, or a choose: step found no such choice on screen.
inline constexpr int kStatusExpectationFailed = 1;
// The runner itself failed: a bad script, a snapshot or recording that could not be written.
inline constexpr int kStatusRunnerFailure = 2;

class ScriptHost final : public host::Host {
 public:
  struct Settings {
    std::filesystem::path snapshots_dir = ".";
    // With the script used up, this much machine time of empty polls with no change of video
    // memory counts as the program waiting for a key.
    platform::Cycles idle_limit = platform::MillisecondsToCycles(5000);
    // The same for a machine whose polls take no time: this many empty polls.
    std::uint64_t idle_poll_limit = 1'000'000;
    // Keep the speaker's events for a recording.
    bool record_sound = false;
    // Where zone: and choose: point; without it they end the run as a runner failure.
    const ZoneTargets* zones = nullptr;
    // Where the shown texts go (host/transcript.h); none when null.
    std::ostream* transcript = nullptr;
    // What expect: steps check; without it they end the run as a runner failure.
    Expectations* expectations = nullptr;
    // The script's name in an expectation's failure, "FILE:LINE: expected ...".
    std::string script_name = "input script";
  };

  // Messages go to `log` (standard error in the launcher).
  ScriptHost(std::vector<ScriptStep> steps, Settings settings, std::ostream& log);
  // The steps, then those of the stream as they are needed (a null stream for none).
  ScriptHost(std::vector<ScriptStep> steps, std::shared_ptr<ScriptStream> stream, Settings settings,
             std::ostream& log);

  // Runs the script; ends the run (platform::ProgramExit) when it is used up and the program
  // waits, or when a snapshot can't be written.
  void PumpInput(platform::Machine& machine) override;
  void QueueSound(std::span<const platform::SpeakerEvent> events, platform::Cycles now) override;
  // No window: snapshots scan the adapter out when the script asks.
  void PresentFrame(const platform::VideoAdapter&) override {}
  // Machine time runs as fast as the program allows.
  void KeepTime(platform::Cycles) override {}
  void TellFault(const std::string& fault) override { log_ << "panelplay: " << fault << "\n"; }
  // Words only for a transcript, expectations or choose: steps; the pointer's place never.
  bool TakesWords() const override {
    return transcript_.has_value() || settings_.expectations != nullptr ||
           settings_.zones != nullptr;
  }
  bool TakesPointerPlace() const override { return false; }
  // Nothing happens during a wait: its polls may go by in one step.
  platform::Cycles QuietUntil(const platform::Machine&) override {
    return waiting_ ? wait_until_ : 0;
  }
  void ShowWords(const host::StoryText& text) override;
  void ShowDialogue(const host::StoryDialogue& dialogue) override;

  // The steps read and not yet run.
  std::size_t StepsLeft() const { return steps_.size() - next_; }
  const std::vector<platform::SpeakerEvent>& sound() const { return sound_; }

 private:
  // Returns false when the step ends this poll's turn.
  bool RunStep(platform::Machine& machine, const ScriptStep& step);
  // Whether there is a step to run, reading the stream's next token when the steps are used up.
  bool StepReady();
  void WatchIdle(platform::Machine& machine);
  // Ends the run with status 1 when the expectation fails.
  void CheckExpectation(const ExpectStep& expect, int line);
  // Clicks the zone at the cell that hits it, or ends the run when none does.
  void ClickZone(platform::Machine& machine, int zone, int line);
  // The zones a choose: step still has to click, one a turn, and the step's line.
  std::deque<int> pending_zones_;
  int pending_line_ = 0;
  // The number of choices of the dialogue on screen; none while no dialogue is up.
  std::optional<int> dialogue_choices_;

  std::vector<ScriptStep> steps_;
  std::size_t next_ = 0;
  std::shared_ptr<ScriptStream> stream_;
  Settings settings_;
  std::ostream& log_;

  bool waiting_ = false;
  platform::Cycles wait_until_ = 0;
  platform::Cycles last_poll_ = 0;

  bool idle_ = false;
  platform::Cycles idle_since_ = 0;
  std::uint64_t idle_polls_ = 0;
  std::uint64_t idle_generation_ = 0;

  std::vector<platform::SpeakerEvent> sound_;
  std::optional<host::Transcript> transcript_;
};

}  // namespace pp::headless
