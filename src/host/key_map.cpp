/*
 * Turns host key events and typed characters into the bytes a DOS program reads. MapKey tries
 * letters, function keys, navigation keys and then the remaining keys, and each group decides what
 * the modifiers do; MapText handles printable characters. Typematic stands apart and counts the
 * repeats of a held key in machine time.
 */
#include "host/key_map.h"

#include <array>

namespace pp::host {
namespace {

// The code must not be 0, because a DosKey with code 0 counts as an extended key.
constexpr DosKey Char(std::uint8_t code) {
  return DosKey{code, 0};
}
constexpr DosKey Extended(std::uint8_t scan_code) {
  return DosKey{0, scan_code};
}

// Scan codes of the letter keys in alphabetical order, from the keyboard's three letter rows.
constexpr std::array<std::uint8_t, 26> kLetterScanCodes = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,
};

// Navigation keys: the plain scan code, and the one the BIOS gives with Ctrl (0 for none).
struct Navigation {
  std::uint8_t plain;
  std::uint8_t with_ctrl;
};

std::optional<Navigation> NavigationOf(Key key) {
  switch (key) {
    case Key::kHome:
    case Key::kKeypad7:
      return Navigation{71, 119};
    case Key::kUp:
    case Key::kKeypad8:
      return Navigation{72, 0};
    case Key::kPageUp:
    case Key::kKeypad9:
      return Navigation{73, 132};
    case Key::kLeft:
    case Key::kKeypad4:
      return Navigation{75, 115};
    case Key::kRight:
    case Key::kKeypad6:
      return Navigation{77, 116};
    case Key::kEnd:
    case Key::kKeypad1:
      return Navigation{79, 117};
    case Key::kDown:
    case Key::kKeypad2:
      return Navigation{80, 0};
    case Key::kPageDown:
    case Key::kKeypad3:
      return Navigation{81, 118};
    case Key::kInsert:
    case Key::kKeypad0:
      return Navigation{82, 0};
    case Key::kDelete:
    case Key::kKeypadPeriod:
      return Navigation{83, 0};
    default:
      return std::nullopt;
  }
}

}  // namespace

// Lower case is folded to upper case first, so 'c' and 'C' both give index 2 and scan code 46.
std::uint8_t LetterScanCode(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return 0;
  return kLetterScanCodes[static_cast<std::size_t>(letter - 'A')];
}

std::optional<DosKey> MapKey(const KeyEvent& event) {
  const KeyModifiers& mods = event.modifiers;
  const Key key = event.key;
  // The range tests here and for F1 to F10 need those enumerators to stay consecutive and in
  // order.
  if (key >= Key::kA && key <= Key::kZ) {
    const int index = static_cast<int>(key) - static_cast<int>(Key::kA);
    // Alt is tested first, so it wins when Ctrl is held too.
    if (mods.alt) return Extended(kLetterScanCodes[static_cast<std::size_t>(index)]);
    // Ctrl+A to Ctrl+Z are the control codes 1 to 26.
    if (mods.ctrl) return Char(static_cast<std::uint8_t>(index + 1));
    return std::nullopt;
  }
  if (key >= Key::kF1 && key <= Key::kF10) {
    const int index = static_cast<int>(key) - static_cast<int>(Key::kF1);
    // F1-F10 are 59-68; Shift, Ctrl and Alt move them to 84, 94 and 104 onward.
    const int base = mods.alt ? 104 : mods.ctrl ? 94 : mods.shift ? 84 : 59;
    // Ctrl+F3 gives 94 + 2 = 96.
    return Extended(static_cast<std::uint8_t>(base + index));
  }
  if (const std::optional<Navigation> nav = NavigationOf(key)) {
    if (mods.alt) return std::nullopt;
    if (mods.ctrl) {
      // Ctrl+Home gives 119, while Ctrl+Up has no code and is dropped.
      if (nav->with_ctrl == 0) return std::nullopt;
      return Extended(nav->with_ctrl);
    }
    return Extended(nav->plain);
  }
  // Alt with a letter or function key has returned above; the keys left give nothing with it.
  if (mods.alt) return std::nullopt;
  switch (key) {
    case Key::kEnter:
    case Key::kKeypadEnter:
      return Char(13);
    case Key::kEscape:
      return Char(27);
    case Key::kSpace:
      return Char(32);
    case Key::kTab:
      // Shift+Tab is the back-tab, an extended key.
      return mods.shift ? Extended(15) : Char(9);
    case Key::kBackspace:
      return Char(8);
    default:
      // Keypad 5 without Num Lock gives the program nothing.
      return std::nullopt;
  }
}

std::optional<DosKey> MapText(char32_t character) {
  if (character < 0x20 || character > 0x7E) return std::nullopt;
  return Char(static_cast<std::uint8_t>(character));
}

// Pressing again while held starts the delay afresh.
void Typematic::Press(platform::Cycles now) {
  held_ = true;
  next_ = now + kDelayCycles;
}

int Typematic::RepeatsDue(platform::Cycles now) {
  if (!held_) return 0;
  int repeats = 0;
  while (next_ <= now) {
    ++repeats;
    // next_ moves on by whole intervals, not to now, so a late call loses no repeats: three
    // intervals after next_ it returns 4.
    next_ += kIntervalCycles;
  }
  return repeats;
}

}  // namespace pp::host
