#pragma once
// The transcript: every text the program showed, one block a text in the order shown, a blank
// line between blocks; a confirmed choice is marked "[chosen]" and the story's end "[the end]".
#include <optional>
#include <ostream>
#include <string>

#include "host/story_words.h"

namespace pp::host {

// The block a text or a dialogue's stage gives; a dialogue gives one only when confirmed.
std::string TranscriptBlock(const StoryText& text);
std::optional<std::string> TranscriptBlock(const StoryDialogue& dialogue);

class Transcript {
 public:
  explicit Transcript(std::ostream& out) : out_(out) {}
  void Words(const StoryText& text);
  void Dialogue(const StoryDialogue& dialogue);
  // False once a write failed.
  bool ok() const { return static_cast<bool>(out_); }

 private:
  void Block(const std::string& block);

  std::ostream& out_;
  bool first_ = true;
};

}  // namespace pp::host
