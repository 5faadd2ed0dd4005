#pragma once
// The answers of the game's own prompts as buttons a front end can draw and click: the ten slot
// digits and Esc at a slot prompt, Yes and No at the quit prompt. Laid out in the menu's own
// 640 x 480 space, as a strip across the middle of the picture, where no text of the game is.
#include <string>
#include <vector>

#include "session/game_wait.h"

namespace pp::session {

inline constexpr int kPromptSpaceWidth = 640;
inline constexpr int kPromptStripY = 200;
inline constexpr int kPromptStripHeight = 40;

struct PromptButton {
  std::string label;
  Action action = Action::kAnyKey;
  int slot = 0;  // for kSlotDigit
  int x = 0;
  int width = 0;
};

// None where the wait has no prompt of its own.
std::vector<PromptButton> PromptButtons(Wait wait);
// The button at a point of the menu's space, or nullptr.
const PromptButton* PromptButtonAt(const std::vector<PromptButton>& buttons, int x, int y);

}  // namespace pp::session
