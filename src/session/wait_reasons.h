#pragma once
// Why an action is not open at the game's present wait, in words a player reads beside the
// greyed button (the menu's Load during a dialogue, say). Empty where the wait allows it.
#include <string>

#include "session/game_wait.h"

namespace pp::session {

std::string WhyNot(Wait wait, Action action);

}  // namespace pp::session
