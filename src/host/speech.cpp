/*
 * Turns shown texts, dialogue stages and pointer moves into calls on a speech sink. Words queues a
 * text, while Pointer cuts in with a zone's words or the choice about to be confirmed. Dialogue
 * says nothing itself; it stores the state Pointer reads, so it has to be told of each stage even
 * while narration is off.
 */
#include "host/speech.h"

#include "format/story_numbers.h"

namespace pp::host {
std::string ZoneWords(int zone, bool in_dialogue) {
  // The choice zones act only inside a dialogue, the person and talk zones only outside one.
  const int command = zone + 1;
  if (in_dialogue) {
    if (command == kCommandPreviousChoice) return "previous answer";
    if (command == kCommandNextChoice) return "next answer";
    return "";
  }
  switch (command) {
    case kCommandPreviousPerson:
      return "previous person";
    case kCommandNextPerson:
      return "next person";
    case kCommandTalk:
      return "talk";
    case kCommandMeet:
      return "meet";
    default:
      return command >= kCommandFirstObject && command <= kCommandLastObject ? "look" : "";
  }
}

std::string SpokenWords(const std::string& text) {
  std::string spoken;
  bool line_start = true;
  for (const char c : text) {
    if (c == '\n') {
      line_start = true;
      continue;
    }
    // Skips '>' and spaces only until the line's first other character, so "> Yes\n  please"
    // becomes "Yes please" and blank lines add nothing.
    if (line_start && (c == '>' || c == ' ')) continue;
    if (line_start && !spoken.empty()) spoken.push_back(' ');
    line_start = false;
    spoken.push_back(c);
  }
  return spoken;
}

void Narrator::SetEnabled(bool enabled) {
  if (enabled_ && !enabled) Stop();
  enabled_ = enabled;
}

void Narrator::Words(const StoryText& text) {
  if (!enabled_) return;
  if (acted_) {
    acted_ = false;
    Stop();
  }
  Say(text.place == platform::TextPlace::kEnd ? "The end. Escape closes the story."
                                              : SpokenWords(text.text));
}

void Narrator::Dialogue(const StoryDialogue& dialogue) {
  in_dialogue_ = dialogue.stage != platform::DialogueStage::kConfirmed;
  choices_ = dialogue.choices;
  choice_ = dialogue.current;
}

void Narrator::Pointer(const platform::PointerPlace& place) {
  if (place.zone == zone_) return;
  // Kept even while off, so turning narration on stays silent until the pointer enters another
  // zone.
  zone_ = place.zone;
  if (!enabled_) return;
  if (in_dialogue_ && zone_ + 1 == kCommandConfirmChoice && choice_ >= 0 &&
      choice_ < static_cast<int>(choices_.size())) {
    Interrupt("choose: " + SpokenWords(choices_[choice_]));
    return;
  }
  const std::string words = ZoneWords(zone_, in_dialogue_);
  if (!words.empty()) Interrupt(words);
}

void Narrator::Stop() {
  if (sink_ != nullptr) sink_->Stop();
}

void Narrator::Say(const std::string& text) {
  if (sink_ != nullptr) sink_->Say(text);
}

void Narrator::Interrupt(const std::string& text) {
  // Clears the mark of the player's act, so the next text queues behind these words instead of
  // cutting them off.
  acted_ = false;
  Stop();
  Say(text);
}

}  // namespace pp::host
