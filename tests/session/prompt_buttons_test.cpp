// The buttons of the game's prompts: which a wait has, and which a point of the strip hits.
#include "session/prompt_buttons.h"

#include <gtest/gtest.h>

namespace pp::session {
namespace {

TEST(PromptButtonsTest, TheSlotDigitsAndTheQuitAnswersAtTheirPrompts) {
  const int y = kPromptStripY + kPromptStripHeight / 2;
  struct Case {
    Wait wait;
    int x;
    int y;
    bool hit;
    Action action;
    int slot;
  };
  for (const Case c : {
           Case{Wait::kSaveSlot, 1, y, true, Action::kSlotDigit, 0},
           Case{Wait::kLoadSlot, 48 * 7 + 47, y, true, Action::kSlotDigit, 7},
           Case{Wait::kSaveSlot, 48 * 9 + 1, kPromptStripY, true, Action::kSlotDigit, 9},
           Case{Wait::kSaveSlot, 639, y, true, Action::kCancel, 0},
           Case{Wait::kSaveSlot, 100, kPromptStripY - 1, false, {}, 0},
           Case{Wait::kSaveSlot, 100, kPromptStripY + kPromptStripHeight, false, {}, 0},
           Case{Wait::kQuitAnswer, 319, y, true, Action::kYes, 0},
           Case{Wait::kQuitAnswer, 320, y, true, Action::kNo, 0},
           Case{Wait::kQuitAnswer, 640, y, false, {}, 0},
           Case{Wait::kCommand, 10, y, false, {}, 0},
           // A "press a key" wait takes a click anywhere on the picture.
           Case{Wait::kKey, 10, y, true, Action::kAnyKey, 0},
           Case{Wait::kKey, 639, 479, true, Action::kAnyKey, 0},
           Case{Wait::kKey, 640, 10, false, {}, 0},
           Case{Wait::kStoryEnd, 100, kStoryEndStripY, true, Action::kPlayAgain, 0},
           Case{Wait::kStoryEnd, 500, kStoryEndStripY + 39, true, Action::kQuit, 0},
           Case{Wait::kStoryEnd, 100, y, false, {}, 0},
           Case{Wait::kBusy, 10, y, false, {}, 0},
       }) {
    SCOPED_TRACE(testing::Message() << WaitName(c.wait) << " at " << c.x << "," << c.y);
    const std::vector<PromptButton> buttons = PromptButtons(c.wait);
    const PromptButton* b = PromptButtonAt(buttons, c.x, c.y);
    ASSERT_EQ(b != nullptr, c.hit);
    if (b == nullptr) continue;
    EXPECT_EQ(b->action, c.action);
    EXPECT_EQ(b->slot, c.slot);
    // Every button is one the wait allows.
    EXPECT_TRUE(Allows(c.wait, b->action));
  }
}

TEST(PromptButtonsTest, OnlyThePressAKeyWaitIsTheWholePicture) {
  for (const Wait wait : {Wait::kSaveSlot, Wait::kQuitAnswer, Wait::kStoryEnd, Wait::kKey}) {
    for (const PromptButton& b : PromptButtons(wait)) {
      EXPECT_EQ(b.whole_picture, wait == Wait::kKey) << WaitName(wait) << " " << b.label;
      EXPECT_FALSE(b.label.empty());
    }
  }
  // The menu button's corner lies inside the picture and clear of the prompts' strip.
  const SpaceArea& m = kMenuButtonArea;
  EXPECT_TRUE(m.Contains(kPromptSpaceWidth - 1, 0));
  EXPECT_FALSE(m.Contains(kPromptSpaceWidth, 0));
  EXPECT_LE(m.y + m.height, kPromptStripY);
}

}  // namespace
}  // namespace pp::session
