// SDL key and text events as the DOS bytes the engine reads.
#if PP_HAVE_SDL
#include "app/sdl_keyboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace pp::app {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A press as SDL reports it. A repeat other than 0 marks the events SDL itself makes while a key
// is held down.
SDL_Event KeyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.repeat = repeat;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  return e;
}
SDL_Event KeyUp(SDL_Keycode key) {
  SDL_Event e = KeyDown(key);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  return e;
}
// Typed characters, which SDL sends apart from the key press and after the keyboard layout has
// been applied.
SDL_Event Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The event starts as zeros and the copy stops one short of the array, so the text always ends
  // in a zero byte and a longer one is cut.
  std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
  return e;
}

// What a run of events gave: the bytes for the game, and the keys the front end keeps for itself
// in the order they came. kNone is left out of the second list.
struct Typed {
  Bytes bytes;
  std::vector<FrontEndKey> own;
};

// Hands the events over in order, all at the same time, to a keyboard that the caller owns. What
// the keyboard remembers, such as a held key, therefore lasts into the next call.
Typed Feed(SdlKeyboard& keyboard, const std::vector<SDL_Event>& events, platform::Cycles now) {
  Typed typed;
  for (const SDL_Event& e : events) {
    const FrontEndKey own = keyboard.OnEvent(e, now, &typed.bytes);
    if (own != FrontEndKey::kNone) typed.own.push_back(own);
  }
  return typed;
}

struct KeyCase {
  const char* what;
  std::vector<SDL_Event> events;
  Bytes expected;
  FrontEndKey own = FrontEndKey::kNone;
};

TEST(SdlKeyboardTest, EventsGiveDosBytes) {
  // Keys without a character give two bytes, 0 and then the scan code, so Up is 0, 72. Characters
  // come from the text event, which is why many cases send the press and the text together:
  // exactly one of the two may produce bytes. Left Alt with a letter takes the scan code and drops
  // the text, while right Alt leaves the text alone because layouts use it for characters such as
  // @.
  const KeyCase cases[] = {
      {"Enter", {KeyDown(SDLK_RETURN)}, {13}},
      {"keypad Enter", {KeyDown(SDLK_KP_ENTER)}, {13}},
      {"Esc", {KeyDown(SDLK_ESCAPE)}, {27}},
      {"Space is typed once, not again as text", {KeyDown(SDLK_SPACE), Text(" ")}, {32}},
      {"Tab", {KeyDown(SDLK_TAB), Text("\t")}, {9}},
      {"Backspace", {KeyDown(SDLK_BACKSPACE)}, {8}},
      {"Up", {KeyDown(SDLK_UP)}, {0, 72}},
      {"Down", {KeyDown(SDLK_DOWN)}, {0, 80}},
      {"Left", {KeyDown(SDLK_LEFT)}, {0, 75}},
      {"Right", {KeyDown(SDLK_RIGHT)}, {0, 77}},
      {"Home", {KeyDown(SDLK_HOME)}, {0, 71}},
      {"End", {KeyDown(SDLK_END)}, {0, 79}},
      {"PgUp", {KeyDown(SDLK_PAGEUP)}, {0, 73}},
      {"PgDn", {KeyDown(SDLK_PAGEDOWN)}, {0, 81}},
      {"Insert", {KeyDown(SDLK_INSERT)}, {0, 82}},
      {"Delete", {KeyDown(SDLK_DELETE)}, {0, 83}},
      {"keypad 8 with Num Lock on moves up", {KeyDown(SDLK_KP_8, KMOD_NUM), Text("8")}, {0, 72}},
      {"keypad 3 is PgDn", {KeyDown(SDLK_KP_3)}, {0, 81}},
      {"keypad 5 gives nothing, not its digit", {KeyDown(SDLK_KP_5, KMOD_NUM), Text("5")}, {}},
      {"F1", {KeyDown(SDLK_F1)}, {0, 59}},
      {"F2", {KeyDown(SDLK_F2)}, {0, 60}},
      {"Shift+F2", {KeyDown(SDLK_F2, KMOD_LSHIFT)}, {0, 85}},
      {"a letter comes from its text", {KeyDown(SDLK_a), Text("a")}, {'a'}},
      {"Shift+letter", {KeyDown(SDLK_y, KMOD_LSHIFT), Text("Y")}, {'Y'}},
      {"the layout decides the character", {KeyDown(SDLK_q), Text("a")}, {'a'}},
      {"a digit", {KeyDown(SDLK_7), Text("7")}, {'7'}},
      {"AltGr is the layout's", {KeyDown(SDLK_q, KMOD_RALT), Text("@")}, {'@'}},
      {"left Alt+letter is the letter's scan code",
       {KeyDown(SDLK_s, KMOD_LALT), Text("s")},
       {0, 31}},
      {"Alt+Q", {KeyDown(SDLK_q, KMOD_LALT)}, {0, 16}},
      {"left Alt+digit gives nothing", {KeyDown(SDLK_1, KMOD_LALT), Text("1")}, {}},
      {"Ctrl+letter is its control code", {KeyDown(SDLK_c, KMOD_LCTRL)}, {3}},
      {"text outside ASCII gives nothing", {Text("\xC3\xA9")}, {}},
      {"text from an input method, more than one character", {Text("ok")}, {'o', 'k'}},
      {"SDL's own repeat is not used", {KeyDown(SDLK_b, KMOD_NONE, 1), Text("b")}, {}},
      {"F11", {KeyDown(SDLK_F11)}, {}, FrontEndKey::kToggleFullscreen},
      {"Alt+Enter is the window's, not Enter",
       {KeyDown(SDLK_RETURN, KMOD_LALT)},
       {},
       FrontEndKey::kToggleFullscreen},
      {"F12", {KeyDown(SDLK_F12)}, {}, FrontEndKey::kScreenshot},
      {"F5 is the window's menu, not the game's key", {KeyDown(SDLK_F5)}, {}, FrontEndKey::kMenu},
      {"Ctrl+M is mute, not Enter",
       {KeyDown(SDLK_m, KMOD_LCTRL), Text("m")},
       {},
       FrontEndKey::kToggleMute},
      {"Ctrl++", {KeyDown(SDLK_EQUALS, KMOD_RCTRL), Text("=")}, {}, FrontEndKey::kVolumeUp},
      {"Ctrl+-", {KeyDown(SDLK_MINUS, KMOD_LCTRL), Text("-")}, {}, FrontEndKey::kVolumeDown},
  };
  for (const KeyCase& c : cases) {
    // A new keyboard for each case keeps a held key or an expected text from reaching the next
    // one.
    SdlKeyboard keyboard;
    const Typed typed = Feed(keyboard, c.events, 0);
    EXPECT_EQ(typed.bytes, c.expected) << c.what;
    // An empty list is expected when the case names no key of the front end, so a stray one fails
    // the case too.
    const std::vector<FrontEndKey> own =
        c.own == FrontEndKey::kNone ? std::vector<FrontEndKey>{} : std::vector<FrontEndKey>{c.own};
    EXPECT_EQ(typed.own, own) << c.what;
  }
}

// Repeats are made by calling Repeat with the current time, and it appends whatever has come due
// since the last call. The steps below share one keyboard and depend on their order.
TEST(SdlKeyboardTest, HeldKeyRepeatsLikeAPcKeyboard) {
  using host::Typematic;
  struct RepeatCase {
    const char* what;
    std::vector<SDL_Event> press;
    SDL_Keycode key;
    Bytes one;  // the key's bytes, given once on the press and once per repeat
  };
  const RepeatCase cases[] = {
      {"Right", {KeyDown(SDLK_RIGHT)}, SDLK_RIGHT, {0, 77}},
      {"a letter repeats its text", {KeyDown(SDLK_x), Text("x")}, SDLK_x, {'x'}},
  };
  for (const RepeatCase& c : cases) {
    SdlKeyboard keyboard;
    // A start other than 0 shows that the delay is counted from the press and not from the
    // beginning of the clock.
    const platform::Cycles t0 = 1000;
    EXPECT_EQ(Feed(keyboard, c.press, t0).bytes, c.one) << c.what;
    Bytes bytes;
    keyboard.Repeat(t0 + Typematic::kDelayCycles - 1, 0, &bytes);
    EXPECT_TRUE(bytes.empty()) << c.what << ": no repeat before the delay";
    keyboard.Repeat(t0 + Typematic::kDelayCycles, 0, &bytes);
    EXPECT_EQ(bytes, c.one) << c.what << ": the first repeat at the delay";
    bytes.clear();
    // The repeat at the delay was already given, so one late call owes the three intervals since
    // then and hands them over together.
    keyboard.Repeat(t0 + Typematic::kDelayCycles + 3 * Typematic::kIntervalCycles, 0, &bytes);
    Bytes three;
    for (int i = 0; i < 3; ++i) three.insert(three.end(), c.one.begin(), c.one.end());
    EXPECT_EQ(bytes, three) << c.what << ": then one per interval";

    // A full buffer takes no more, as on a PC.
    bytes.clear();
    // Repeat's second argument is the number of bytes still waiting to be read. The limit is in
    // keys, so the count is scaled by the key's size: an arrow takes two bytes and a letter one,
    // and either way there is room for two more keys.
    const std::size_t almost_full = (SdlKeyboard::kTypeAheadKeys - 2) * c.one.size();
    keyboard.Repeat(t0 + Typematic::kDelayCycles + 100 * Typematic::kIntervalCycles, almost_full,
                    &bytes);
    EXPECT_EQ(bytes.size(), 2 * c.one.size()) << c.what;

    bytes.clear();
    // Without the release, the next call would have many intervals of repeats to give.
    Feed(keyboard, {KeyUp(c.key)}, t0);
    keyboard.Repeat(t0 + 1000 * Typematic::kIntervalCycles, 0, &bytes);
    EXPECT_TRUE(bytes.empty()) << c.what << ": released";
  }
}

TEST(SdlKeyboardTest, ReleaseOfAnotherKeyOrLostFocus) {
  using host::Typematic;
  // The press below is at time 0, so the first repeat is due at exactly this time.
  const platform::Cycles later = Typematic::kDelayCycles;
  SdlKeyboard keyboard;
  Feed(keyboard, {KeyDown(SDLK_DOWN), KeyUp(SDLK_LSHIFT)}, 0);
  Bytes bytes;
  keyboard.Repeat(later, 0, &bytes);
  EXPECT_EQ(bytes, (Bytes{0, 80})) << "another key's release leaves the held key repeating";

  // The release of a key let go after the focus has moved goes to another window. Unless losing
  // the focus ends the repeat, Down would go on repeating with nobody holding it.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Feed(keyboard, {focus}, later);
  bytes.clear();
  keyboard.Repeat(later * 4, 0, &bytes);
  EXPECT_TRUE(bytes.empty()) << "the window lost the key-up with the focus";
}

}  // namespace
}  // namespace pp::app
#endif  // PP_HAVE_SDL
