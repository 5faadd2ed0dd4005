/*
 * Lays out the buttons for a prompt by the game's wait, and finds the one under a point by testing
 * them in order. A wait without buttons gives an empty list, in which no point hits.
 */
#include "session/prompt_buttons.h"

#include "words/translate.h"

namespace pp::session {
namespace {

constexpr int kDigitWidth = 48;

}  // namespace

std::vector<PromptButton> PromptButtons(Wait wait) {
  std::vector<PromptButton> buttons;
  switch (wait) {
    case Wait::kSaveSlot:
    case Wait::kLoadSlot:
      for (int slot = 0; slot <= 9; ++slot) {
        buttons.push_back(
            {std::to_string(slot), Action::kSlotDigit, slot, slot * kDigitWidth, kDigitWidth});
      }
      // The ten digits take 10 * 48 = 480 units, digit 7 starting at 336; Cancel fills the other
      // 160 up to the edge at 640.
      buttons.push_back(
          {"Cancel", Action::kCancel, 0, 10 * kDigitWidth, kPromptSpaceWidth - 10 * kDigitWidth});
      break;
    case Wait::kQuitAnswer:
      buttons.push_back({"Yes", Action::kYes, 0, 0, kPromptSpaceWidth / 2});
      buttons.push_back({"No", Action::kNo, 0, kPromptSpaceWidth / 2, kPromptSpaceWidth / 2});
      break;
    case Wait::kStoryEnd:
      buttons.push_back(
          {Tr("Play again"), Action::kPlayAgain, 0, 0, kPromptSpaceWidth / 2, kStoryEndStripY});
      buttons.push_back({Tr("Quit"), Action::kQuit, 0, kPromptSpaceWidth / 2, kPromptSpaceWidth / 2,
                         kStoryEndStripY});
      break;
    case Wait::kKey:
      buttons.push_back({Tr("Click to go on"), Action::kAnyKey, 0, 0, kPromptSpaceWidth, 0,
                         kPromptSpaceHeight, true});
      break;
    default:
      break;
  }
  return buttons;
}

// Right and lower edges are exclusive, so x = 48 hits digit 1, not 0. The result points into the
// caller's vector and lasts only as long as its elements stay put.
const PromptButton* PromptButtonAt(const std::vector<PromptButton>& buttons, int x, int y) {
  for (const PromptButton& button : buttons) {
    if (SpaceArea{button.x, button.y, button.width, button.height}.Contains(x, y)) return &button;
  }
  return nullptr;
}

}  // namespace pp::session
