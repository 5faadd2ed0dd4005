#pragma once
// The room a text has on the screen, said for the people who translate it: from each place the
// text is drawn at, how many lines and columns there are before the window's edge or the next
// place below.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pp::kit {

// One line per place, e.g. "{at 18 10}: 5 lines of 29 characters (the original: 3)"; a text
// with no place of its own goes on where the text before it ended, which no room is known for.
std::vector<std::string> TextRoom(std::span<const std::uint8_t> text);

}  // namespace pp::kit
