// Why Save or Load is greyed: a reason wherever the wait refuses the action, none where it
// allows it.
#include "session/wait_reasons.h"

#include <gtest/gtest.h>

namespace pp::session {
namespace {

TEST(WaitReasonsTest, AReasonExactlyWhereTheWaitRefuses) {
  for (const Wait wait : {Wait::kBusy, Wait::kCommand, Wait::kChoice, Wait::kSaveSlot,
                          Wait::kLoadSlot, Wait::kQuitAnswer, Wait::kKey, Wait::kStoryEnd}) {
    for (const Action action : {Action::kSave, Action::kLoad, Action::kAgain}) {
      EXPECT_EQ(WhyNot(wait, action).empty(), Allows(wait, action))
          << WaitName(wait) << ", action " << int(action);
    }
  }
  // During a dialogue the reason is the dialogue's, not the general one.
  EXPECT_NE(WhyNot(Wait::kChoice, Action::kLoad), WhyNot(Wait::kKey, Action::kLoad));
}

}  // namespace
}  // namespace pp::session
