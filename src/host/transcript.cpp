/*
 * Writes story texts and confirmed choices to a stream as blocks; the two TranscriptBlock
 * overloads decide the wording, and Block alone writes.
 */
#include "host/transcript.h"

namespace pp::host {

std::string TranscriptBlock(const StoryText& text) {
  return text.place == platform::TextPlace::kEnd ? "[the end]" : text.text;
}

std::optional<std::string> TranscriptBlock(const StoryDialogue& dialogue) {
  if (dialogue.stage != platform::DialogueStage::kConfirmed) return std::nullopt;
  // A choice index outside the list gives no block, so nothing is written for it.
  if (dialogue.current < 0 || dialogue.current >= static_cast<int>(dialogue.choices.size())) {
    return std::nullopt;
  }
  return "[chosen] " + dialogue.choices[dialogue.current];
}

void Transcript::Words(const StoryText& text) {
  Block(TranscriptBlock(text));
}

void Transcript::Dialogue(const StoryDialogue& dialogue) {
  if (const auto block = TranscriptBlock(dialogue)) Block(*block);
}

void Transcript::Block(const std::string& block) {
  // The separator goes before a block, not after it, so none trails the last one.
  if (!first_) out_ << '\n';
  first_ = false;
  // Flushed block by block, so a run that ends abruptly keeps what it showed.
  out_ << block << '\n' << std::flush;
}

}  // namespace pp::host
