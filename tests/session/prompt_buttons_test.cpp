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
           Case{Wait::kKey, 10, y, false, {}, 0},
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

}  // namespace
}  // namespace pp::session
