#pragma once
// The keyboard as a PC's: SDL key and text events become the bytes a DOS program reads at the
// console. Printable characters come from text input, so the player's layout is honoured; the
// other keys from key events. A held key repeats in machine time as a PC keyboard's does.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "host/key_map.h"
#include "platform/clock.h"

namespace pp::app {

// The front end's own keys: F11, F12, Alt+Enter and Ctrl combinations the game has no use for.
enum class FrontEndKey : std::uint8_t {
  kNone,
  kToggleFullscreen,  // F11, Alt+Enter
  kScreenshot,        // F12
  kToggleMute,        // Ctrl+M
  kVolumeUp,          // Ctrl++ (or Ctrl+=)
  kVolumeDown,        // Ctrl+-
  kMenu,              // F5: the game has no use for it
  kToggleSpeech,      // Ctrl+T
  kScrollback,        // Ctrl+L
  kShowPlaces,        // F6: every place a click acts on, outlined for a moment
};

// The engine's key for an SDL key with its modifiers; nothing for keys it doesn't know (plain
// printable keys, which come as text). Left Alt is Alt; right Alt is left to the layout (AltGr).
std::optional<host::KeyEvent> KeyEventOf(SDL_Keycode key, Uint16 mod);
FrontEndKey FrontEndKeyOf(SDL_Keycode key, Uint16 mod);

class SdlKeyboard {
 public:
  // A PC keyboard buffer holds 15 keys; repeats beyond that were lost.
  static constexpr std::size_t kTypeAheadKeys = 15;

  // Handles a key, text or focus event at machine time `now`; the bytes for the type-ahead
  // buffer are appended to *bytes. Returns the front end's own key, if it was one.
  FrontEndKey OnEvent(const SDL_Event& event, platform::Cycles now,
                      std::vector<std::uint8_t>* bytes);
  // The held key's repeats due by `now`, as many as fit in a buffer that already holds
  // `waiting_bytes` bytes.
  void Repeat(platform::Cycles now, std::size_t waiting_bytes, std::vector<std::uint8_t>* bytes);
  bool holding() const { return typematic_.held(); }

 private:
  void Hold(SDL_Keycode key, std::vector<std::uint8_t> held, platform::Cycles now);

  host::Typematic typematic_;
  SDL_Keycode held_key_ = SDLK_UNKNOWN;
  std::vector<std::uint8_t> held_bytes_;
  // The text that follows a key the key event already delivered (or that was the front end's)
  // is not typed again.
  bool swallow_text_ = false;
  // A printable key went down; its text decides what it holds.
  SDL_Keycode text_key_ = SDLK_UNKNOWN;
};

}  // namespace pp::app
