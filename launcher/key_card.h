#pragma once
// The key card: the game's keys and the window's, one line each, as --help and the menu's Keys
// page show them.
#include <span>
#include <string>
#include <string_view>

namespace pp::launcher {

struct KeyCardLine {
  std::string_view keys;  // at most 13 characters
  std::string_view what;  // at most 26 characters
};

// What the game does with the keyboard and the mouse.
std::span<const KeyCardLine> GameKeys();
// The window's own keys, which the game never sees.
std::span<const KeyCardLine> WindowKeys();
// The lines indented by two, the keys in a column of their own.
std::string KeyCardText(std::span<const KeyCardLine> lines);

}  // namespace pp::launcher
