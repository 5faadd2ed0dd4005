#pragma once
// Reading the story aloud: what is said and when, over a speech service behind SpeechSink. The
// texts are said as they are shown, those of one turn one after another; the first text after
// the player acted stops what was still being said. The pointer entering a zone says what the
// zone does, and in a dialogue the confirm zone says the choice it would confirm, once a visit.
#include <string>
#include <vector>

#include "host/story_words.h"

namespace pp::host {

class SpeechSink {
 public:
  virtual ~SpeechSink() = default;
  // Says the UTF-8 text after whatever is being said.
  virtual void Say(const std::string& text) = 0;
  // Stops what is being said and drops what waits to be said.
  virtual void Stop() = 0;
};

class Narrator {
 public:
  // Without a sink nothing is said, but what is shown is followed all the same.
  Narrator(SpeechSink* sink, bool enabled) : sink_(sink), enabled_(enabled) {}
  void SetSink(SpeechSink* sink) { sink_ = sink; }

  // Off stops what is being said.
  void SetEnabled(bool enabled);
  bool enabled() const { return enabled_; }
  // A key, button or click reached the game.
  void PlayerActed() { acted_ = true; }

  void Words(const StoryText& text);
  void Dialogue(const StoryDialogue& dialogue);
  void Pointer(const platform::PointerPlace& place);

 private:
  void Interrupt(const std::string& text);

  void Stop();
  void Say(const std::string& text);

  SpeechSink* sink_;
  bool enabled_;
  bool acted_ = false;
  bool in_dialogue_ = false;
  int choice_ = 0;
  std::vector<std::string> choices_;
  int zone_ = -1;
};

// A text as it is said: its lines joined by spaces (a line break is not a pause in the
// sentence), without the '>' a story may put before its answers.
std::string SpokenWords(const std::string& text);
// What the pointer's zone does, in words: empty for a zone that does nothing at that moment.
std::string ZoneWords(int zone, bool in_dialogue);

}  // namespace pp::host
