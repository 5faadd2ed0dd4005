#pragma once
// What the window shows after a load of a saved game of another episode. The engine reloads that
// episode, which draws the episode's opening text, and then draws the saved story text (the text
// of the last state played) over it without clearing the window between the two: every cell of
// the opening text that the story text does not draw over stays on screen beside it. A load
// within the episode clears the window first, and one saved before any state was played shows
// the opening text alone, so both show a whole text.
#include <span>
#include <string>
#include <vector>

#include "kit/text_checks.h"

namespace pp::kit {

struct StateText {
  CheckedText text;   // the met or failed text of a state
  std::string state;  // the state's name
};

// The story texts of one episode (each once) that leave cells of its opening text showing, at the
// story text's place, with the rows as the window shows them [mixed-after-load].
void CheckLoadScreens(const CheckedText& opening, std::span<const StateText> texts,
                      std::vector<Finding>& findings);

}  // namespace pp::kit
