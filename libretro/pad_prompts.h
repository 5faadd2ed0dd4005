#pragma once
// The pad at the game's own slot and quit prompts: its buttons answer them through the session
// (left and right choose the slot's digit, A takes it, B cancels; Y or A is Yes to the quit
// prompt, B is No), and a button pressed at a prompt is kept from the game until it is let go.
#include <functional>
#include <string>
#include <vector>

#include "libretro/core_game.h"
#include "libretro/core_input.h"
#include "session/session.h"

namespace pp::libretro {

class PadPrompts {
 public:
  using Say = std::function<void(const std::string&)>;

  // One frame's pad: the prompt's answer asked of `session` (null before the game runs), and
  // the session's keys added to `inputs`, so that a save state replays them as keys.
  void Frame(const PadState& pad, session::Session* session, const Say& say,
             std::vector<InputEvent>* inputs);
  // The pad as the game is to see it.
  PadState ForGame(const PadState& pad) const;

 private:
  void Answer(const PadState& pad, session::Wait wait, session::Session& session, const Say& say);
  void SaySlot(session::Wait wait, const Say& say) const;

  PadState held_;   // as the front end reported it last
  PadState taken_;  // the buttons pressed at a prompt and not let go since
  int slot_ = 0;    // the digit chosen, kept from one prompt to the next
  bool slot_said_ = false;
};

}  // namespace pp::libretro
