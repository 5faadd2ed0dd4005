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
  // Flushed block by block, so that a FIFO's reader has each as it is shown, and a run that ends
  // abruptly leaves what it showed in the file's temporary (durable/output_file.h).
  out_ << block << '\n' << std::flush;
}

}  // namespace pp::host
