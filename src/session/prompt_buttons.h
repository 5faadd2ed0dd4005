#pragma once
// The answers of the game's own prompts as buttons a front end can draw and click: the ten slot
// digits and Esc at a slot prompt, Yes and No at the quit prompt, Play again and Quit at the
// story's end, and at a "press a key" wait the whole picture, which a click anywhere answers.
// Laid out in the menu's own 640 x 480 space, as a strip across the middle of the picture, where
// no text of the game is.
#include <string>
#include <vector>

#include "session/game_wait.h"

namespace pp::session {

inline constexpr int kPromptSpaceWidth = 640;
inline constexpr int kPromptSpaceHeight = 480;
inline constexpr int kPromptStripY = 200;
inline constexpr int kPromptStripHeight = 40;
// The story's end has its strip lower, below the middle where an end picture says how it ends.
inline constexpr int kStoryEndStripY = 264;

struct PromptButton {
  std::string label;
  Action action = Action::kAnyKey;
  int slot = 0;  // for kSlotDigit
  int x = 0;
  int width = 0;
  int y = kPromptStripY;
  int height = kPromptStripHeight;
  // The button is the whole picture, which stays in sight: its label is drawn as a line at the
  // picture's foot, not as a button.
  bool whole_picture = false;
};

// None where the wait has no prompt of its own.
std::vector<PromptButton> PromptButtons(Wait wait);
// The button at a point of the menu's space, or nullptr.
const PromptButton* PromptButtonAt(const std::vector<PromptButton>& buttons, int x, int y);

// A place of the menu's space.
struct SpaceArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool Contains(int px, int py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};

// The button that opens the menu, for a pointer that has no key for it: the picture's top right
// corner, two text rows high and six columns wide. A front end shows it while the pointer moves
// and answers a click there only while it is shown.
inline constexpr SpaceArea kMenuButtonArea{kPromptSpaceWidth - 96, 0, 96, 38};

}  // namespace pp::session
