#pragma once
// From host keys to the bytes a DOS program reads at the console: a character key gives its
// code, an extended key the byte 0 and then its scan code. Also the PC keyboard's typematic
// repeat, for front ends whose own key repeat doesn't follow machine time.
#include <cstdint>
#include <optional>

#include "platform/clock.h"

namespace pp::host {

// The keys that don't come as text. Letters are here for Alt and Ctrl combinations; a plain
// letter, digit or sign reaches the program through MapText.
enum class Key : std::uint8_t {
  kEnter,
  kEscape,
  kSpace,
  kTab,
  kBackspace,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  // The keypad's digit and point keys as the navigation keys they are without Num Lock.
  kKeypad0,
  kKeypad1,
  kKeypad2,
  kKeypad3,
  kKeypad4,
  kKeypad5,
  kKeypad6,
  kKeypad7,
  kKeypad8,
  kKeypad9,
  kKeypadPeriod,
  kKeypadEnter,
  kA,
  kB,
  kC,
  kD,
  kE,
  kF,
  kG,
  kH,
  kI,
  kJ,
  kK,
  kL,
  kM,
  kN,
  kO,
  kP,
  kQ,
  kR,
  kS,
  kT,
  kU,
  kV,
  kW,
  kX,
  kY,
  kZ,
};

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

struct KeyEvent {
  Key key;
  KeyModifiers modifiers;
};

// One key's bytes for the type-ahead buffer: a character code, or 0 and a scan code.
struct DosKey {
  std::uint8_t code = 0;
  std::uint8_t scan_code = 0;  // used when code is 0
  bool extended() const { return code == 0; }
  friend bool operator==(const DosKey&, const DosKey&) = default;
};

// The key's bytes, or nothing for a combination the PC keyboard doesn't deliver (a plain letter,
// which comes as text; keypad 5; Alt with a non-letter key).
std::optional<DosKey> MapKey(const KeyEvent& event);
// A typed character: printable ASCII as its code; anything else gives nothing.
std::optional<DosKey> MapText(char32_t character);
// The scan code of a letter key, 'A' to 'Z' or 'a' to 'z' (Q is 16, A is 30, Z is 44); 0 for
// anything else.
std::uint8_t LetterScanCode(char letter);

// A held key repeats as on a PC keyboard: after 500 ms, then about 10.9 times a second.
class Typematic {
 public:
  static constexpr platform::Cycles kDelayCycles = platform::MillisecondsToCycles(500);
  // 10.9 characters a second, the keyboard controller's default rate.
  static constexpr platform::Cycles kIntervalCycles = platform::kPitHz * 10 / 109;

  // The key goes down at `now`; its first delivery is the caller's.
  void Press(platform::Cycles now);
  void Release() { held_ = false; }
  bool held() const { return held_; }
  // How many repeats fell due since the last call, up to `now`.
  int RepeatsDue(platform::Cycles now);

 private:
  bool held_ = false;
  platform::Cycles next_ = 0;
};

}  // namespace pp::host
