#pragma once
// Input scripts: plain text, tokens separated by white space, `//` to the end of a line a
// comment. Each token becomes one step (TOKEN*N becomes N), run strictly in order by the key
// feeder.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pp::headless {

// One key for the type-ahead buffer: `byte`, or 0 and then `byte` when extended.
struct KeyStep {
  std::uint8_t byte = 0;
  bool extended = false;
  friend bool operator==(const KeyStep&, const KeyStep&) = default;
};
// Machine time passes with no key.
struct WaitStep {
  std::uint32_t ms = 0;
  friend bool operator==(const WaitStep&, const WaitStep&) = default;
};
// NAME.png of the screen as shown.
struct SnapStep {
  std::string name;
  friend bool operator==(const SnapStep&, const SnapStep&) = default;
};
// The stick held at x, y (-1, 0 or +1 each; -1 is left and up).
struct StickStep {
  int x = 0;
  int y = 0;
  friend bool operator==(const StickStep&, const StickStep&) = default;
};
struct ButtonStep {
  bool pressed = false;
  friend bool operator==(const ButtonStep&, const ButtonStep&) = default;
};

// The pointing device at a cell (row 0 to 24, column 0 to 39), with a click or without.
struct PointStep {
  int row = 0;
  int column = 0;
  bool click = false;
  friend bool operator==(const PointStep&, const PointStep&) = default;
};

// Point at and click the zone of that role (talk, meet, next-person...) or object name, worked
// out from the loaded world when the step runs.
struct ZoneStep {
  std::string name;
  friend bool operator==(const ZoneStep&, const ZoneStep&) = default;
};
// Step to the n-th choice on screen (1 to 3) with the choice zones and confirm it.
struct ChooseStep {
  int number = 1;
  friend bool operator==(const ChooseStep&, const ChooseStep&) = default;
};

// A story test's expectation of where the play is now: the episode, the state being played, a
// flag set or not, a word among the texts on screen. A failed one ends the run with status 1.
struct ExpectStep {
  enum class Kind : std::uint8_t { kEpisode, kState, kFlag, kNoFlag, kShows };
  Kind kind = Kind::kEpisode;
  std::string what;  // the episode number, or the state's, flag's or word's name as written
  friend bool operator==(const ExpectStep&, const ExpectStep&) = default;
};

using StepAction = std::variant<KeyStep, WaitStep, SnapStep, StickStep, ButtonStep, PointStep,
                                ZoneStep, ChooseStep, ExpectStep>;

struct ScriptStep {
  StepAction action;
  int line = 0;  // where the token stands, for messages
};

// Appends the steps of one token (TOKEN*N gives N) standing on `line`, or returns false with
// *error set to what is wrong.
bool ParseScriptToken(std::string_view token, int line, std::vector<ScriptStep>* steps,
                      std::string* error);

// Parses a whole script. On a bad token returns false and sets *error to
// "<source_name>:<line>: <what is wrong>"; *steps is then left empty.
bool ParseInputScript(std::string_view text, std::string_view source_name,
                      std::vector<ScriptStep>* steps, std::string* error);

}  // namespace pp::headless
