/*
 * Turns script tokens into the steps that a run carries out. A token is tried first against the
 * prefixed forms (wait:, joy:, zone: and the like), and what is left is read as a key with an
 * optional repeat count. Checks here are of form and range only, since whether a zone exists
 * depends on the world loaded when the step runs. A refused token appends nothing and leaves a
 * message that quotes it; the entry for single tokens shortens long quotes, and the entry for
 * whole scripts empties its result on failure.
 */
#include "headless/input_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <memory>
#include <optional>
#include <string>

#include "command_line/printable.h"
#include "headless/script_stream.h"
#include "host/key_map.h"

namespace pp::headless {
namespace {

// More than this many repeats of one token is taken for a typing mistake.
constexpr std::uint32_t kMaxRepeat = 100000;
// An hour of machine time.
constexpr std::uint32_t kMaxWaitMs = 3600000;

struct NamedKey {
  std::string_view name;
  host::Key key;
};

// Names match in any letter case. The array size must equal the number of rows: a spare row would
// have an empty name, which an empty token would match.
constexpr std::array<NamedKey, 25> kNamedKeys = {{
    {"Enter", host::Key::kEnter},
    {"Space", host::Key::kSpace},
    {"Esc", host::Key::kEscape},
    {"Tab", host::Key::kTab},
    {"Backspace", host::Key::kBackspace},
    {"Up", host::Key::kUp},
    {"Down", host::Key::kDown},
    {"Left", host::Key::kLeft},
    {"Right", host::Key::kRight},
    {"Home", host::Key::kHome},
    {"End", host::Key::kEnd},
    {"PgUp", host::Key::kPageUp},
    {"PgDn", host::Key::kPageDown},
    {"Ins", host::Key::kInsert},
    {"Del", host::Key::kDelete},
    {"F1", host::Key::kF1},
    {"F2", host::Key::kF2},
    {"F3", host::Key::kF3},
    {"F4", host::Key::kF4},
    {"F5", host::Key::kF5},
    {"F6", host::Key::kF6},
    {"F7", host::Key::kF7},
    {"F8", host::Key::kF8},
    {"F9", host::Key::kF9},
    {"F10", host::Key::kF10},
}};

struct StickDirection {
  std::string_view name;
  int x;
  int y;
};

// Unlike key names, these are matched in exact case; y grows downwards.
constexpr std::array<StickDirection, 9> kStickDirections = {{
    {"centre", 0, 0},
    {"up", 0, -1},
    {"down", 0, 1},
    {"left", -1, 0},
    {"right", 1, 0},
    {"upleft", -1, -1},
    {"upright", 1, -1},
    {"downleft", -1, 1},
    {"downright", 1, 1},
}};

// The sizes are compared first because std::equal reads as many characters from b as a has.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// substr clamps to the end of s, so a text shorter than the prefix compares unequal without a
// length test.
bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// A whole-token unsigned decimal number.
std::optional<std::uint32_t> ParseNumber(std::string_view s) {
  // Refuses the empty text, signs and "0x10", but takes leading zeros: "007" is 7.
  if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // With only digits left, this catches overflow: 4294967295 passes and 4294967296 does not.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Digits with perhaps a sign before them, however many: a number, even one too large to hold.
bool LooksLikeNumber(std::string_view s) {
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

KeyStep FromDosKey(const host::DosKey& key) {
  return key.extended() ? KeyStep{key.scan_code, true} : KeyStep{key.code, false};
}

// Snapshot names stay plain file names inside the snapshot folder.
bool ValidSnapName(std::string_view name) {
  // Refusing a leading dot rules out "." and "..", and the characters allowed below include no
  // path separator, so a name cannot lead to another folder.
  if (name.empty() || name.size() > 100 || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
  });
}

// One key token (no repeat), or nothing with *error set.
std::optional<KeyStep> ParseKey(std::string_view token, std::string* error) {
  for (const NamedKey& named : kNamedKeys) {
    // The result of MapKey is dereferenced unchecked, so every key in the table must have a DOS
    // key when no modifier is held.
    if (EqualsIgnoreCase(token, named.name)) return FromDosKey(*host::MapKey({named.key, {}}));
  }
  // Exactly one character may follow the plus; "Alt+" and "Alt+F1" go on to be reported as unknown
  // tokens.
  if (token.size() == 5 && EqualsIgnoreCase(token.substr(0, 4), "Alt+")) {
    const std::uint8_t scan = host::LetterScanCode(token[4]);
    if (scan != 0) return KeyStep{scan, true};
    *error = "Alt+ takes a letter A to Z: '" + std::string(token) + "'";
    return std::nullopt;
  }
  if (StartsWith(token, "byte:")) {
    const std::optional<std::uint32_t> n = ParseNumber(token.substr(5));
    // The byte goes in as it stands and is never extended, so byte:0 is a lone 0 and not the start
    // of a two-byte key.
    if (n && *n <= 255) return KeyStep{static_cast<std::uint8_t>(*n), false};
    *error = "byte: takes a number 0 to 255: '" + std::string(token) + "'";
    return std::nullopt;
  }
  if (token.size() == 1) {
    // The cast keeps bytes from 0x80 up from turning negative. An accented letter in UTF-8 is more
    // than one byte long and does not get here.
    if (const std::optional<host::DosKey> key =
            host::MapText(static_cast<unsigned char>(token[0]))) {
      return FromDosKey(*key);
    }
  }
  *error = "unknown token '" + std::string(token) + "'";
  return std::nullopt;
}

bool ValidZoneName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// "ROW,COL" of a point: or click: token, a cell of the 40 x 25 screen.
std::optional<PointStep> ParseCell(std::string_view cell, bool click) {
  // Splits at the first comma, so "1,2,3" leaves "2,3" as the column, which is no number.
  const std::size_t comma = cell.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::optional<std::uint32_t> row = ParseNumber(cell.substr(0, comma));
  const std::optional<std::uint32_t> column = ParseNumber(cell.substr(comma + 1));
  if (!row || !column || *row > 24 || *column > 39) return std::nullopt;
  return PointStep{static_cast<int>(*row), static_cast<int>(*column), click};
}

// Appends the steps of one token, or returns false with *error set.
bool ParseToken(std::string_view token, int line, std::vector<ScriptStep>* steps,
                std::string* error) {
  // Every prefixed form returns before the repeat is looked at, so wait:5*3 is an error and not
  // three waits; byte: is left to ParseKey and can be repeated. Prefixes are matched in exact
  // case.
  if (StartsWith(token, "wait:")) {
    const std::optional<std::uint32_t> ms = ParseNumber(token.substr(5));
    if (!ms || *ms > kMaxWaitMs) {
      *error = "wait: takes milliseconds 0 to 3600000: '" + std::string(token) + "'";
      return false;
    }
    steps->push_back({WaitStep{*ms}, line});
    return true;
  }
  if (StartsWith(token, "snap:")) {
    const std::string_view name = token.substr(5);
    if (!ValidSnapName(name)) {
      *error = "snap: takes a plain file name of letters, digits, '_', '-' and '.': '" +
               std::string(token) + "'";
      return false;
    }
    steps->push_back({SnapStep{std::string(name)}, line});
    return true;
  }
  if (StartsWith(token, "joy:")) {
    const std::string_view what = token.substr(4);
    if (what == "press" || what == "release") {
      steps->push_back({ButtonStep{what == "press"}, line});
      return true;
    }
    for (const StickDirection& d : kStickDirections) {
      if (what == d.name) {
        steps->push_back({StickStep{d.x, d.y}, line});
        return true;
      }
    }
    *error =
        "joy: takes centre, up, down, left, right, upleft, upright, downleft, downright, "
        "press or release: '" +
        std::string(token) + "'";
    return false;
  }
  if (StartsWith(token, "point:") || StartsWith(token, "click:")) {
    const bool click = StartsWith(token, "click:");
    // Both prefixes are six characters long, so one offset serves the two.
    const std::optional<PointStep> point = ParseCell(token.substr(6), click);
    if (!point) {
      *error = std::string(token.substr(0, 6)) +
               " takes ROW,COL with a row 0 to 24 and a column 0 to 39: '" + std::string(token) +
               "'";
      return false;
    }
    steps->push_back({*point, line});
    return true;
  }
  if (StartsWith(token, "zone:")) {
    const std::string_view name = token.substr(5);
    if (!ValidZoneName(name)) {
      *error = "zone: takes a zone's role or object name (letters, digits, '-', '_'): '" +
               std::string(token) + "'";
      return false;
    }
    steps->push_back({ZoneStep{std::string(name)}, line});
    return true;
  }
  if (StartsWith(token, "choose:")) {
    const std::optional<std::uint32_t> n = ParseNumber(token.substr(7));
    if (!n || *n < 1 || *n > 3) {
      *error = "choose: takes a choice 1 to 3: '" + std::string(token) + "'";
      return false;
    }
    steps->push_back({ChooseStep{static_cast<int>(*n)}, line});
    return true;
  }
  // TOKEN*N: the star of the repeat is the last one, so "**3" is three stars.
  std::string_view key_token = token;
  std::uint32_t repeat = 1;
  const std::size_t star = token.rfind('*');
  // A star that comes first or last is no repeat: "*" and "a*" go whole to ParseKey. In "a*3" the
  // star is at 1, giving key "a" and count 3.
  if (star != std::string_view::npos && star > 0 && star + 1 < token.size()) {
    const std::string_view count = token.substr(star + 1);
    const std::optional<std::uint32_t> n = ParseNumber(count);
    // A signed or overlong number is a count out of range too, not an unknown key.
    if (LooksLikeNumber(count)) {
      // "a*0", "a*-3" and "a*100001" stop here, while "a*b" has no number after the star and is
      // tried as a key name.
      if (!n || *n < 1 || *n > kMaxRepeat) {
        *error = "a repeat takes a count 1 to 100000: '" + std::string(token) + "'";
        return false;
      }
      key_token = token.substr(0, star);
      repeat = *n;
    }
  }
  const std::optional<KeyStep> key = ParseKey(key_token, error);
  if (!key) return false;
  // Each repeat is a step of its own, all with the same line for messages.
  steps->insert(steps->end(), repeat, ScriptStep{*key, line});
  return true;
}

// The token as a message shows it: escaped as Printable does, and at most kShownTokenChars
// characters, cut between characters, with "..." at the end when it was cut.
std::string ShownToken(std::string_view token) {
  constexpr std::size_t kShownTokenChars = 80;
  const std::string shown = Printable(token);
  if (shown.size() <= kShownTokenChars) return shown;
  // Leaves room for the dots: 77 characters and "..." make 80. Lengths are counted in bytes.
  std::size_t cut = kShownTokenChars - 3;
  // Not inside a UTF-8 character or a \xNN escape.
  while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
  const std::size_t escape = shown.rfind("\\x", cut);
  // An escape is four characters long. One starting at 74 would end at 78, past a cut at 77, so
  // the cut moves back to 74; one starting at 73 ends just at the cut and stays.
  if (escape != std::string::npos && escape + 4 > cut) cut = escape;
  return shown.substr(0, cut) + "...";
}

}  // namespace

bool ParseScriptToken(std::string_view token, int line, std::vector<ScriptStep>* steps,
                      std::string* error) {
  if (ParseToken(token, line, steps, error)) return true;
  // Every message quotes the token whole; a long one (a file given by mistake) is cut here, in
  // one place for all of them, so that the message stays a line.
  const std::string whole = "'" + std::string(token) + "'";
  // The quotes are part of what is searched for: the message for a bare "zone:" also begins with
  // zone:, and only the quoted one is to be replaced.
  const std::size_t at = error->find(whole);
  if (at != std::string::npos) error->replace(at, whole.size(), "'" + ShownToken(token) + "'");
  return false;
}

bool ParseInputScript(std::string_view text, std::string_view source_name,
                      std::vector<ScriptStep>* steps, std::string* error) {
  // Earlier contents are dropped here, whereas ParseScriptToken appends.
  steps->clear();
  // The stream gets its own copy of the text, so it does not lean on the caller's view.
  ScriptStream stream(std::make_shared<const std::string>(text), std::string(source_name));
  std::vector<ScriptStep> token_steps;
  while (stream.Next(&token_steps)) {
    steps->insert(steps->end(), token_steps.begin(), token_steps.end());
  }
  // Next returns false both at the end of the script and on a bad token; the stream's error text
  // tells which.
  if (stream.error().empty()) return true;
  *error = stream.error();
  // Takes back the steps of the good tokens before the bad one, so that no caller runs half a
  // script.
  steps->clear();
  return false;
}

}  // namespace pp::headless
