/*
 * Plays a script's steps into the machine, driven by the program's own console polls. PumpInput
 * first serves an open wait, then leaves untaken input alone, then sends the clicks left over from
 * a choose: step, and only then takes new steps, which RunStep carries out until one ends the
 * turn. StepReady refills the steps from the stream, and WatchIdle takes over once both are used
 * up. The Show methods run as the program displays text, and the choice count they leave behind is
 * what a later choose: step relies on. Failures end the run through platform::Terminate with a
 * status.
 */
#include "headless/script_host.h"

#include <string>
#include <utility>

#include "host/png_writer.h"
#include "host/scan_out.h"
#include "platform/program_exit.h"
#include "words/translate.h"

namespace pp::headless {

ScriptHost::ScriptHost(std::vector<ScriptStep> steps, Settings settings, std::ostream& log)
    : ScriptHost(std::move(steps), nullptr, std::move(settings), log) {}

ScriptHost::ScriptHost(std::vector<ScriptStep> steps, std::shared_ptr<ScriptStream> stream,
                       Settings settings, std::ostream& log)
    : steps_(std::move(steps)),
      stream_(std::move(stream)),
      settings_(std::move(settings)),
      log_(log) {
  // Reads the member, as the settings argument has already been moved from here.
  if (settings_.transcript != nullptr) transcript_.emplace(*settings_.transcript);
}

// Reads the stream only when every step in hand has run, since Next writes over steps_. RunStep
// holds a reference into steps_, so this may be called only between steps, as PumpInput's loop
// does.
bool ScriptHost::StepReady() {
  if (next_ < steps_.size()) return true;
  if (stream_ == nullptr) return false;
  next_ = 0;
  // A bad token was turned away before the run, so the stream's end is the script's.
  while (stream_->Next(&steps_)) {
    // A token may give no steps, so reading goes on until one does or the stream ends.
    if (!steps_.empty()) return true;
  }
  stream_ = nullptr;
  return false;
}

void ScriptHost::ShowWords(const host::StoryText& text) {
  if (transcript_) transcript_->Words(text);
  if (settings_.expectations != nullptr) settings_.expectations->Shown(text);
}

void ScriptHost::ShowDialogue(const host::StoryDialogue& dialogue) {
  if (transcript_) transcript_->Dialogue(dialogue);
  if (settings_.expectations != nullptr) settings_.expectations->Shown(dialogue);
  // Confirming takes the dialogue down, so a choose: step after it must find none. At other stages
  // the count is kept even when it is 0, which ChoiceClicks reports differently from no dialogue.
  if (dialogue.stage == platform::DialogueStage::kConfirmed) {
    dialogue_choices_.reset();
  } else {
    dialogue_choices_ = static_cast<int>(dialogue.choices.size());
  }
}

void ScriptHost::CheckExpectation(const ExpectStep& expect, int line) {
  if (settings_.expectations == nullptr) {
    log_ << "panelplay: "
         << Tr("input script line {1}: expect: needs the program's world, which this run does "
               "not show",
               {std::to_string(line)})
         << "\n";
    platform::Terminate(kStatusRunnerFailure);
  }
  // Check gives a text only on failure, so returning from here means the expectation held. The two
  // exits differ: status 2 when there is nothing to check against, status 1 when the check fails.
  if (const std::optional<std::string> failed = settings_.expectations->Check(expect)) {
    log_ << settings_.script_name << ":" << line << ": " << *failed << "\n";
    platform::Terminate(kStatusExpectationFailed);
  }
}

void ScriptHost::PumpInput(platform::Machine& machine) {
  const platform::Cycles now = machine.clock.Now();
  const bool clock_stood_still = now == last_poll_;
  last_poll_ = now;
  if (waiting_) {
    if (now < wait_until_) {
      // A program whose polls take no time would never see the wait end.
      if (clock_stood_still) machine.clock.Advance(wait_until_ - now);
      return;
    }
    waiting_ = false;
  }
  // A move waits in the device while the pointer is off the screen; the script goes on.
  if (!machine.console.Empty() || machine.pointing.ClicksWaiting() != 0) {
    // The program has not yet taken its last input, so it is not idle; the idle count starts
    // afresh once it has.
    idle_ = false;
    return;
  }
  if (!pending_zones_.empty()) {
    // One click a poll, and only after the one before was taken. The cell is looked up at the time
    // of each click, as the live zones may have changed since.
    const int zone = pending_zones_.front();
    pending_zones_.pop_front();
    ClickZone(machine, zone, pending_line_);
    return;
  }
  // Steps that take no turn, such as snapshots and expectations, run together in one poll; the
  // first that returns false leaves the rest for later polls.
  while (StepReady()) {
    if (!RunStep(machine, steps_[next_++])) return;
  }
  WatchIdle(machine);
}

// Needs settings_.zones to be set: RunStep checks that before any zone: or choose: step, and
// pending zones come only from a choose: step.
void ScriptHost::ClickZone(platform::Machine& machine, int zone, int line) {
  std::string error;
  const std::optional<CellPosition> cell = settings_.zones->CellFor(zone, &error);
  if (!cell) {
    log_ << "panelplay: " << Tr("input script line {1}: {2}", {std::to_string(line), error})
         << "\n";
    // Terminate leaves by an exception, so the cell used below is present.
    platform::Terminate(kStatusRunnerFailure);
  }
  machine.pointing.Click(cell->row, cell->column);
}

bool ScriptHost::RunStep(platform::Machine& machine, const ScriptStep& step) {
  const bool by_zone = std::holds_alternative<ZoneStep>(step.action) ||
                       std::holds_alternative<ChooseStep>(step.action);
  if (by_zone && settings_.zones == nullptr) {
    log_ << "panelplay: "
         << Tr("input script line {1}: zone: and choose: need the program's world, which this "
               "run does not show",
               {std::to_string(step.line)})
         << "\n";
    platform::Terminate(kStatusRunnerFailure);
  }
  if (const auto* zone = std::get_if<ZoneStep>(&step.action)) {
    std::string error;
    const std::optional<int> index = settings_.zones->ZoneNamed(zone->name, &error);
    if (!index) {
      log_ << "panelplay: " << Tr("input script line {1}: {2}", {std::to_string(step.line), error})
           << "\n";
      platform::Terminate(kStatusRunnerFailure);
    }
    ClickZone(machine, *index, step.line);
    return false;
  }
  if (const auto* choose = std::get_if<ChooseStep>(&step.action)) {
    std::string error;
    const std::optional<std::vector<int>> zones =
        settings_.zones->ChoiceClicks(choose->number, dialogue_choices_, &error);
    if (!zones) {
      // The story, not the runner, failed the script: reported as a failed expectation is.
      log_ << settings_.script_name << ":" << step.line << ": " << error << "\n";
      platform::Terminate(kStatusExpectationFailed);
    }
    // ChoiceClicks ends its list with the confirming zone, so there is a first one to click now.
    // For 0, 0, 1, 5 the first 0 is clicked here, and 0, 1, 5 wait for later polls.
    pending_zones_.assign(zones->begin() + 1, zones->end());
    pending_line_ = step.line;
    ClickZone(machine, zones->front(), step.line);
    return false;
  }
  if (const auto* expect = std::get_if<ExpectStep>(&step.action)) {
    CheckExpectation(*expect, step.line);
    return true;
  }
  if (const auto* key = std::get_if<KeyStep>(&step.action)) {
    if (key->extended) {
      machine.console.PushExtended(key->byte);
    } else {
      machine.console.PushByte(key->byte);
    }
    return false;
  }
  if (const auto* wait = std::get_if<WaitStep>(&step.action)) {
    // A wait of zero takes no turn, so the next step runs in this same poll.
    if (wait->ms == 0) return true;
    waiting_ = true;
    wait_until_ = machine.clock.Now() + platform::MillisecondsToCycles(wait->ms);
    return false;
  }
  if (const auto* snap = std::get_if<SnapStep>(&step.action)) {
    const std::filesystem::path path = settings_.snapshots_dir / (snap->name + ".png");
    std::string error;
    if (!host::WriteScreenPng(path, *machine.video, &error)) {
      log_ << "panelplay: "
           << Tr("input script line {1}: snapshot not written: {2}",
                 {std::to_string(step.line), error})
           << "\n";
      platform::Terminate(kStatusRunnerFailure);
    }
    return true;
  }
  if (const auto* stick = std::get_if<StickStep>(&step.action)) {
    machine.game_port.SetStick(stick->x, stick->y);
    return true;
  }
  if (const auto* button = std::get_if<ButtonStep>(&step.action)) {
    machine.game_port.SetButton(0, button->pressed);
    return true;
  }
  if (const auto* point = std::get_if<PointStep>(&step.action)) {
    // Taken at this very poll, so the next step sees where it went.
    if (point->click) {
      machine.pointing.Click(point->row, point->column);
    } else {
      machine.pointing.MoveTo(point->row, point->column);
    }
    return false;
  }
  return true;
}

void ScriptHost::WatchIdle(platform::Machine& machine) {
  const platform::Cycles now = machine.clock.Now();
  const std::uint64_t generation = machine.video->generation();
  // The first idle poll, or a change of video memory, only sets the starting point for both limits
  // and is not counted itself.
  if (!idle_ || generation != idle_generation_) {
    idle_ = true;
    idle_since_ = now;
    idle_generation_ = generation;
    idle_polls_ = 0;
    return;
  }
  ++idle_polls_;
  // Either limit is enough to end the run. When the clock stands still the time difference stays
  // 0, and at the default limit the 1,000,000th poll after the starting one ends it.
  if (now - idle_since_ < settings_.idle_limit && idle_polls_ < settings_.idle_poll_limit) return;
  log_ << "panelplay: "
       << Tr("the input script is used up and the program is waiting for a key; ending the run "
             "with status {1}",
             {std::to_string(kStatusScriptUsedUp)})
       << "\n";
  platform::Terminate(kStatusScriptUsedUp);
}

void ScriptHost::QueueSound(std::span<const platform::SpeakerEvent> events, platform::Cycles) {
  // Events are kept in the order of the calls; without a recording they are dropped, so that a
  // long run does not pile them up.
  if (settings_.record_sound) sound_.insert(sound_.end(), events.begin(), events.end());
}

}  // namespace pp::headless
