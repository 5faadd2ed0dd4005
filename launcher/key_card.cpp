/*
 * Keeps the two key lists as constant tables and lays out any such list as text. The spans handed
 * out point at the tables, so they stay valid for the whole run.
 */
#include "launcher/key_card.h"

#include <array>

namespace pp::launcher {
namespace {

// A new row needs the count raised with it: too many rows do not compile, and too few leave blank
// ones.
constexpr std::array<KeyCardLine, 10> kGameKeys = {{
    {"arrows/keypad", "move the pointer a cell"},
    {"mouse", "point at a cell"},
    {"Enter, Space", "confirm at the pointer"},
    {"left click", "confirm where it points"},
    {"a", "start the episode again"},
    {"r", "replay; Left/Right: speed"},
    {"s, then 0-9", "save in that slot"},
    {"c, then 0-9", "load that slot"},
    {"F1, F2", "the tune off and on"},
    {"Esc, then Y", "quit (or a right click)"},
}};

constexpr std::array<KeyCardLine, 8> kWindowKeys = {{
    {"F5", "menu: save, load, options"},
    {"F6", "show the places to click"},
    {"F11/Alt+Enter", "fullscreen on and off"},
    {"F12", "screenshot"},
    {"Ctrl+M", "sound off and on"},
    {"Ctrl++/Ctrl+-", "sound louder, softer"},
    {"Ctrl+T", "reading aloud on and off"},
    {"Ctrl+L", "the last texts, larger"},
}};

// The longest keys take 13 characters, which leaves two spaces before the text.
constexpr std::size_t kKeysColumn = 15;

}  // namespace

std::span<const KeyCardLine> GameKeys() {
  return kGameKeys;
}

std::span<const KeyCardLine> WindowKeys() {
  return kWindowKeys;
}

std::string KeyCardText(std::span<const KeyCardLine> lines) {
  std::string text;
  for (const KeyCardLine& line : lines) {
    std::string keys(line.keys);
    // Pads "F5" with 13 spaces, but would cut keys longer than the column.
    keys.resize(kKeysColumn, ' ');
    text += "  " + keys + std::string(line.what) + "\n";
  }
  return text;
}

}  // namespace pp::launcher
