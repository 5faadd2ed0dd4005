/*
 * Turns SDL's keyboard events into the bytes a DOS program reads, and picks out the keys the
 * window keeps for itself. A key press is tried first as a front-end key, then as a PC key with
 * fixed bytes; what remains waits for the text event that follows it, so layouts and input methods
 * decide the character. Two fields, swallow_text_ and text_key_, carry that decision from the key
 * event to the text event, which is why events must arrive in SDL's order. The last key that gave
 * bytes is held, and Repeat adds its bytes again as time passes.
 */
#include "app/sdl_keyboard.h"

#include <utility>

namespace pp::app {
namespace {

using host::Key;

// Letters and function keys are mapped by offset, so Key must list kA to kZ and kF1 to kF10 in
// unbroken order: SDLK_c is kA + 2. Digits and punctuation have no Key and give nullopt, which
// leaves them to the text event.
std::optional<Key> KeyOf(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) {
    return static_cast<Key>(static_cast<int>(Key::kA) + (key - SDLK_a));
  }
  if (key >= SDLK_F1 && key <= SDLK_F10) {
    return static_cast<Key>(static_cast<int>(Key::kF1) + (key - SDLK_F1));
  }
  switch (key) {
    case SDLK_RETURN:
      return Key::kEnter;
    case SDLK_ESCAPE:
      return Key::kEscape;
    case SDLK_SPACE:
      return Key::kSpace;
    case SDLK_TAB:
      return Key::kTab;
    case SDLK_BACKSPACE:
      return Key::kBackspace;
    case SDLK_UP:
      return Key::kUp;
    case SDLK_DOWN:
      return Key::kDown;
    case SDLK_LEFT:
      return Key::kLeft;
    case SDLK_RIGHT:
      return Key::kRight;
    case SDLK_HOME:
      return Key::kHome;
    case SDLK_END:
      return Key::kEnd;
    case SDLK_PAGEUP:
      return Key::kPageUp;
    case SDLK_PAGEDOWN:
      return Key::kPageDown;
    case SDLK_INSERT:
      return Key::kInsert;
    case SDLK_DELETE:
      return Key::kDelete;
    case SDLK_KP_0:
      return Key::kKeypad0;
    case SDLK_KP_1:
      return Key::kKeypad1;
    case SDLK_KP_2:
      return Key::kKeypad2;
    case SDLK_KP_3:
      return Key::kKeypad3;
    case SDLK_KP_4:
      return Key::kKeypad4;
    case SDLK_KP_5:
      return Key::kKeypad5;
    case SDLK_KP_6:
      return Key::kKeypad6;
    case SDLK_KP_7:
      return Key::kKeypad7;
    case SDLK_KP_8:
      return Key::kKeypad8;
    case SDLK_KP_9:
      return Key::kKeypad9;
    case SDLK_KP_PERIOD:
      return Key::kKeypadPeriod;
    case SDLK_KP_ENTER:
      return Key::kKeypadEnter;
    default:
      return std::nullopt;
  }
}

// An extended key is two bytes, a zero and then its scan code, as DOS console input delivers it:
// scan code 0x48 gives 0, 0x48. Other keys are their one character code.
std::vector<std::uint8_t> BytesOf(const host::DosKey& key) {
  if (key.extended()) return {0, key.scan_code};
  return {key.code};
}

// The code points of a UTF-8 string; a broken sequence ends it.
std::vector<char32_t> CodePoints(const char* text) {
  // The lead byte tells how many bytes follow and each of those adds six bits. For C3 A9, C3
  // leaves 3, and 3 << 6 with 0x29 gives 0xE9.
  std::vector<char32_t> out;
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  while (*s != 0) {
    int extra = 0;
    char32_t c = *s;
    if (c >= 0xF0) {
      extra = 3;
      c &= 0x07;
    } else if (c >= 0xE0) {
      extra = 2;
      c &= 0x0F;
    } else if (c >= 0xC0) {
      extra = 1;
      c &= 0x1F;
    } else if (c >= 0x80) {
      break;
    }
    ++s;
    for (int i = 0; i < extra; ++i, ++s) {
      // The closing zero fails this test as well, so a sequence cut short never reads past the end
      // of the string. What was decoded before it is kept.
      if ((*s & 0xC0) != 0x80) return out;
      c = (c << 6) | (*s & 0x3F);
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace

std::optional<host::KeyEvent> KeyEventOf(SDL_Keycode key, Uint16 mod) {
  const std::optional<Key> k = KeyOf(key);
  if (!k) return std::nullopt;
  host::KeyEvent event{*k, {}};
  event.modifiers.shift = (mod & KMOD_SHIFT) != 0;
  event.modifiers.ctrl = (mod & KMOD_CTRL) != 0;
  // Left Alt only: the right one is AltGr on many layouts and takes part in typing characters.
  event.modifiers.alt = (mod & KMOD_LALT) != 0;
  return event;
}

// The function keys here count with any modifiers, so F5 and F6 never reach the game although
// KeyOf knows them. Either Alt key serves for Alt+Enter.
FrontEndKey FrontEndKeyOf(SDL_Keycode key, Uint16 mod) {
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool alt = (mod & KMOD_ALT) != 0;
  if (key == SDLK_F11) return FrontEndKey::kToggleFullscreen;
  if (key == SDLK_F12) return FrontEndKey::kScreenshot;
  if (key == SDLK_F5) return FrontEndKey::kMenu;
  if (key == SDLK_F6) return FrontEndKey::kShowPlaces;
  if (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) return FrontEndKey::kToggleFullscreen;
  if (!ctrl) return FrontEndKey::kNone;
  switch (key) {
    case SDLK_m:
      return FrontEndKey::kToggleMute;
    case SDLK_t:
      return FrontEndKey::kToggleSpeech;
    case SDLK_l:
      return FrontEndKey::kScrollback;
    case SDLK_PLUS:
    // On layouts where plus is a shifted equals sign, Ctrl with the unshifted key works too.
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
      return FrontEndKey::kVolumeUp;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      return FrontEndKey::kVolumeDown;
    default:
      return FrontEndKey::kNone;
  }
}

FrontEndKey SdlKeyboard::OnEvent(const SDL_Event& event, platform::Cycles now,
                                 std::vector<std::uint8_t>* bytes) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      const SDL_Keysym& sym = event.key.keysym;
      // A key's own text follows its key event; SDL's repeats are replaced by the typematic.
      swallow_text_ = true;
      text_key_ = SDLK_UNKNOWN;
      // Returning with swallow_text_ still set also drops the text that comes with SDL's repeat.
      if (event.key.repeat != 0) return FrontEndKey::kNone;
      if (const FrontEndKey own = FrontEndKeyOf(sym.sym, sym.mod); own != FrontEndKey::kNone) {
        // Adds no bytes and leaves the held key as it was.
        return own;
      }
      const std::optional<host::KeyEvent> key = KeyEventOf(sym.sym, sym.mod);
      if (key) {
        if (const std::optional<host::DosKey> dos = host::MapKey(*key)) {
          std::vector<std::uint8_t> out = BytesOf(*dos);
          bytes->insert(bytes->end(), out.begin(), out.end());
          Hold(sym.sym, std::move(out), now);
          return FrontEndKey::kNone;
        }
        // A key the PC keyboard gives nothing for (keypad 5, Alt with a non-letter) types no
        // text either; a plain letter comes as text.
        if (!(sym.sym >= SDLK_a && sym.sym <= SDLK_z)) return FrontEndKey::kNone;
      }
      // Ctrl and left Alt combinations the PC keyboard doesn't deliver give nothing at all.
      if ((sym.mod & (KMOD_CTRL | KMOD_LALT)) != 0) return FrontEndKey::kNone;
      // Reached by plain letters and by keys without fixed bytes, such as digits, with or without
      // Shift. The text event may now add bytes, and text_key_ names the key that will repeat
      // them.
      swallow_text_ = false;
      text_key_ = sym.sym;
      return FrontEndKey::kNone;
    }
    case SDL_TEXTINPUT: {
      if (swallow_text_) {
        swallow_text_ = false;
        return FrontEndKey::kNone;
      }
      std::vector<std::uint8_t> out;
      for (char32_t c : CodePoints(event.text.text)) {
        // Characters MapText has no code for are dropped one by one; the rest of the text still
        // goes in.
        if (const std::optional<host::DosKey> dos = host::MapText(c)) out.push_back(dos->code);
      }
      bytes->insert(bytes->end(), out.begin(), out.end());
      // A key's text is what it repeats; text from an input method repeats nothing.
      if (text_key_ != SDLK_UNKNOWN && out.size() == 1) Hold(text_key_, std::move(out), now);
      // A key press claims one text event. Further text before the next press is still sent but
      // changes nothing about the repeat.
      text_key_ = SDLK_UNKNOWN;
      return FrontEndKey::kNone;
    }
    case SDL_KEYUP:
      // Only the newest key counts. With A held and then B, releasing A leaves B repeating, and
      // releasing B stops the repeat without going back to A.
      if (event.key.keysym.sym == held_key_) {
        typematic_.Release();
        held_key_ = SDLK_UNKNOWN;
      }
      return FrontEndKey::kNone;
    case SDL_WINDOWEVENT:
      // Key-up events go to the window that has the focus; without it a key would repeat on.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        typematic_.Release();
        held_key_ = SDLK_UNKNOWN;
      }
      return FrontEndKey::kNone;
    default:
      return FrontEndKey::kNone;
  }
}

void SdlKeyboard::Repeat(platform::Cycles now, std::size_t waiting_bytes,
                         std::vector<std::uint8_t>* bytes) {
  // The empty check also guards the division below.
  if (!typematic_.held() || held_bytes_.empty()) return;
  int due = typematic_.RepeatsDue(now);
  // The limit is in keys, not bytes: with a two-byte arrow held, 6 bytes waiting and 2 just added
  // count as 4 keys. Repeats past kTypeAheadKeys are not added, so a slow reader doesn't build up
  // a long tail of them.
  std::size_t keys = (waiting_bytes + bytes->size()) / held_bytes_.size();
  for (; due > 0 && keys < kTypeAheadKeys; --due, ++keys) {
    bytes->insert(bytes->end(), held_bytes_.begin(), held_bytes_.end());
  }
}

// Replaces whatever key was held before and restarts the typematic from now.
void SdlKeyboard::Hold(SDL_Keycode key, std::vector<std::uint8_t> held, platform::Cycles now) {
  held_key_ = key;
  held_bytes_ = std::move(held);
  typematic_.Press(now);
}

}  // namespace pp::app
