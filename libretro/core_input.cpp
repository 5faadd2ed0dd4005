/*
 * Turns what the front end reports into InputEvents, the form in which CoreGame takes its input. A
 * key event is read either as typed text or as a key with modifiers, and both ways end in
 * FromDosKey. The pad is compared with its state one frame earlier, so only changes become events.
 * Pointer coordinates are scaled to a cell of a 25 by 40 grid. No state is kept here: the caller
 * holds the earlier pad and passes it in.
 */
#include "libretro/core_input.h"

#include <libretro.h>

#include <algorithm>
#include <cmath>

#include "desktop/pad_stick.h"
#include "host/key_map.h"

namespace pp::libretro {
namespace {

// Letters, function keys and keypad digits are mapped by their distance from the first of the run,
// so host::Key must keep each run unbroken and in libretro's order. Keys outside the runs and the
// switch give nothing.
std::optional<host::Key> HostKey(unsigned keycode) {
  using host::Key;
  if (keycode >= RETROK_a && keycode <= RETROK_z) {
    return static_cast<Key>(static_cast<int>(Key::kA) + static_cast<int>(keycode - RETROK_a));
  }
  if (keycode >= RETROK_F1 && keycode <= RETROK_F10) {
    return static_cast<Key>(static_cast<int>(Key::kF1) + static_cast<int>(keycode - RETROK_F1));
  }
  if (keycode >= RETROK_KP0 && keycode <= RETROK_KP9) {
    return static_cast<Key>(static_cast<int>(Key::kKeypad0) +
                            static_cast<int>(keycode - RETROK_KP0));
  }
  switch (keycode) {
    case RETROK_RETURN:
      return Key::kEnter;
    case RETROK_ESCAPE:
      return Key::kEscape;
    case RETROK_SPACE:
      return Key::kSpace;
    case RETROK_TAB:
      return Key::kTab;
    case RETROK_BACKSPACE:
      return Key::kBackspace;
    case RETROK_UP:
      return Key::kUp;
    case RETROK_DOWN:
      return Key::kDown;
    case RETROK_LEFT:
      return Key::kLeft;
    case RETROK_RIGHT:
      return Key::kRight;
    case RETROK_HOME:
      return Key::kHome;
    case RETROK_END:
      return Key::kEnd;
    case RETROK_PAGEUP:
      return Key::kPageUp;
    case RETROK_PAGEDOWN:
      return Key::kPageDown;
    case RETROK_INSERT:
      return Key::kInsert;
    case RETROK_DELETE:
      return Key::kDelete;
    case RETROK_KP_PERIOD:
      return Key::kKeypadPeriod;
    case RETROK_KP_ENTER:
      return Key::kKeypadEnter;
    default:
      return std::nullopt;
  }
}

InputEvent FromDosKey(const host::DosKey& key) {
  InputEvent in;
  if (key.extended()) {
    in.kind = InputKind::kExtended;
    in.a = key.scan_code;
  } else {
    in.kind = InputKind::kByte;
    in.a = key.code;
  }
  return in;
}

}  // namespace

std::optional<InputEvent> KeyInput(bool down, unsigned keycode, std::uint32_t character,
                                   std::uint16_t modifiers) {
  if (!down) return std::nullopt;
  host::KeyModifiers mods;
  mods.shift = (modifiers & RETROKMOD_SHIFT) != 0;
  mods.ctrl = (modifiers & RETROKMOD_CTRL) != 0;
  mods.alt = (modifiers & RETROKMOD_ALT) != 0;
  // A typed character comes as text, unless Ctrl or Alt makes it a combination.
  if (character >= 0x20 && character < 0x7F && !mods.ctrl && !mods.alt) {
    // Text that MapText has no key for ends here; the keycode is not tried instead.
    if (const auto key = host::MapText(character)) return FromDosKey(*key);
    return std::nullopt;
  }
  // Reached for characters outside printable ASCII and for Ctrl or Alt combinations, where the key
  // itself counts and not its text.
  const std::optional<host::Key> key = HostKey(keycode);
  if (!key) return std::nullopt;
  if (const auto dos = host::MapKey({*key, mods})) return FromDosKey(*dos);
  return std::nullopt;
}

void PadInputs(const PadState& before, const PadState& now, std::vector<InputEvent>* out) {
  auto stick = [](const PadState& pad) {
    app::PadInput in;
    in.left_x = pad.left_x;
    in.left_y = pad.left_y;
    in.up = pad.up;
    in.down = pad.down;
    in.left = pad.left;
    in.right = pad.right;
    const app::StickPosition at = app::PadStick(in);
    return std::pair<std::int16_t, std::int16_t>{
        static_cast<std::int16_t>(std::lround(at.x * 32767)),
        static_cast<std::int16_t>(std::lround(at.y * 32767))};
  };
  // Compared after rounding to the event's 16-bit range, so a movement that leaves the rounded
  // position alone sends nothing. A position of 0.5 becomes 16384.
  const auto was = stick(before);
  const auto is = stick(now);
  if (was != is) out->push_back({InputKind::kStick, 0, is.first, is.second});
  // Buttons are sent on both edges, with b as 1 for down and 0 for up; the two key bytes below
  // have no release to send.
  if (before.a != now.a) out->push_back({InputKind::kButton, 0, now.a, 0});
  if (before.b != now.b) out->push_back({InputKind::kButton, 1, now.b, 0});
  if (now.start && !before.start) out->push_back({InputKind::kByte, 27, 0, 0});
  if (now.y && !before.y) out->push_back({InputKind::kByte, 'Y', 0, 0});
}

Cell PointerCell(std::int16_t x, std::int16_t y) {
  auto scale = [](int v, int cells) {
    // Shifts the range to start at 0; -0x8000 would give -1 and is clamped. With 40 cells, -0x7FFF
    // gives column 0, 0 gives 32767 * 40 / 65535 = 19, and 0x7FFF gives 39.
    const int from_edge = std::clamp(v + 0x7FFF, 0, 0xFFFE);
    return std::min(cells - 1, from_edge * cells / 0xFFFF);
  };
  return {scale(y, 25), scale(x, 40)};
}

}  // namespace pp::libretro
