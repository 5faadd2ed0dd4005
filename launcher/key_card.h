#pragma once
// The key card: the game's keys and the window's, one line each, as --help and the menu's Keys
// page show them.
#include <span>
#include <string>
#include <string_view>

namespace pp::launcher {

struct KeyCardLine {
  // In English; Tr gives them in the player's language. The menu's Keys page has room for 13
  // and 26 characters.
  std::string_view keys;
  std::string_view what;
};

// What the game does with the keyboard and the mouse.
std::span<const KeyCardLine> GameKeys();
// The window's own keys, which the game never sees.
std::span<const KeyCardLine> WindowKeys();
// The lines indented by two, the keys in a column of their own.
std::string KeyCardText(std::span<const KeyCardLine> lines);

}  // namespace pp::launcher
