#include "launcher/key_card.h"

#include <algorithm>
#include <array>

#include "words/text_width.h"
#include "words/translate.h"

namespace pp::launcher {
namespace {

constexpr std::array<KeyCardLine, 10> kGameKeys = {{
    {TrLater("arrows/keypad"), TrLater("move the pointer a cell")},
    {TrLater("mouse"), TrLater("point at a cell")},
    {TrLater("Enter, Space"), TrLater("confirm at the pointer")},
    {TrLater("left click"), TrLater("confirm where it points")},
    {"a", TrLater("start the episode again")},
    {"r", TrLater("replay; Left/Right: speed")},
    {TrLater("s, then 0-9"), TrLater("save in that slot")},
    {TrLater("c, then 0-9"), TrLater("load that slot")},
    {"F1, F2", TrLater("the tune off and on")},
    {TrLater("Esc, then Y"), TrLater("quit (or a right click)")},
}};

constexpr std::array<KeyCardLine, 8> kWindowKeys = {{
    {"F5", TrLater("menu: save, load, options")},
    {"F6", TrLater("show the places to click")},
    {TrLater("F11/Alt+Enter"), TrLater("fullscreen on and off")},
    {"F12", TrLater("screenshot")},
    {"Ctrl+M", TrLater("sound off and on")},
    {"Ctrl++/Ctrl+-", TrLater("sound louder, softer")},
    {"Ctrl+T", TrLater("reading aloud on and off")},
    {"Ctrl+L", TrLater("the last texts, larger")},
}};

// The keys' column: two cells past the widest keys of either card, so that both line up.
std::size_t KeysColumn() {
  std::size_t widest = 0;
  for (const auto lines : {GameKeys(), WindowKeys()}) {
    for (const KeyCardLine& line : lines) widest = std::max(widest, TextWidth(Tr(line.keys)));
  }
  return widest + 2;
}

}  // namespace

std::span<const KeyCardLine> GameKeys() {
  return kGameKeys;
}

std::span<const KeyCardLine> WindowKeys() {
  return kWindowKeys;
}

std::string KeyCardText(std::span<const KeyCardLine> lines) {
  const std::size_t column = KeysColumn();
  std::string text;
  for (const KeyCardLine& line : lines) {
    text += "  " + PadToWidth(Tr(line.keys), column) + Tr(line.what) + "\n";
  }
  return text;
}

}  // namespace pp::launcher
