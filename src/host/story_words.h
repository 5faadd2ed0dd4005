#pragma once
// The program's words as the front ends take them: Unicode (UTF-8) with a line break wherever
// the screen broke the text.
#include <string>
#include <vector>

#include "platform/narration.h"

namespace pp::host {

struct StoryText {
  platform::TextPlace place = platform::TextPlace::kTextWindow;
  platform::TextCell at;
  std::string text;  // empty for the end of the story
};

struct StoryDialogue {
  platform::DialogueStage stage = platform::DialogueStage::kOpen;
  int current = 0;
  std::vector<std::string> choices;
  platform::TextCell previous_zone;
  platform::TextCell next_zone;
  platform::TextCell confirm_zone;
};

// Lines of font codes as UTF-8 lines joined by '\n'; a code with a blank glyph is a space.
std::string Utf8Text(const std::vector<std::string>& lines);
StoryText WordsOf(const platform::ShownText& shown);
StoryDialogue WordsOf(const platform::Dialogue& dialogue);

}  // namespace pp::host
