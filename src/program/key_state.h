#pragma once
// Key-command state.
#include <cstdint>

namespace pp {

struct KeyState {
  // The key byte handled last; 0 marks the next byte as an extended key's scan code.
  std::uint8_t PreviousKey = 1;
  // While KeyCommands waits for the player's next key, what that key may do: a front end that
  // sends the game's own keys (a menu's save and load) asks this first. Not part of any file.
  enum class Wait : std::uint8_t { kOther, kCommand, kCommandWithLoad };
  Wait CommandWait = Wait::kOther;
  // The prompt whose key the game waits for, for a front end that offers that prompt's answers
  // (the ten slot digits of a save or a load, yes and no to quitting, the Esc that ends the
  // story's last picture). Not part of any file either.
  enum class Prompt : std::uint8_t { kNone, kSaveSlot, kLoadSlot, kQuit, kStoryEnd };
  Prompt PromptWait = Prompt::kNone;
  // The program is held in WaitKey: whatever key comes is taken (a "press a key" when no command
  // or prompt wait says more). Not part of any file.
  bool KeyWait = false;
  // How many loads of a slot took (a front end tells "loaded" from a load that failed by it).
  // Not part of any file.
  std::uint16_t LoadsDone = 0;
};

}  // namespace pp
