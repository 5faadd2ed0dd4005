#pragma once
// What the program shows in words, told to the host beside the screen: the texts as drawn, the
// choices of a dialogue and the zone under the pointer. Nothing here changes what is drawn; a
// machine without a host is told nothing.
#include <cstdint>
#include <string>
#include <vector>

namespace pp::platform {

// Where a text was shown.
enum class TextPlace : std::uint8_t {
  kTextWindow,  // the story's texts and the common texts, below the picture
  kTitle,       // the title page's lines
  kPrompt,      // the quit, slot and disk-error prompts
  kChoice,      // a choice of a dialogue, below the text it answers
  kEnd,         // the story's last picture: no words, Esc ends the program
};

struct TextCell {
  std::uint16_t row = 0;
  std::uint16_t column = 0;
  friend bool operator==(const TextCell&, const TextCell&) = default;
};

// A text as the program drew it: one string of the font's character codes (32 to 230) per
// screen row it covered, in order, without the markup; spaces at either end of a row dropped.
struct ShownText {
  TextPlace place = TextPlace::kTextWindow;
  TextCell at;  // its first character's cell
  std::vector<std::string> lines;
};

enum class DialogueStage : std::uint8_t {
  kOpen,       // the first choice is on screen
  kStep,       // the player stepped to another choice
  kConfirmed,  // the player confirmed `current`; the dialogue is over
};

// A dialogue's choices, each in the lines it would be drawn in, and the pointer cells that hit
// its zones (row 0 where no cell does).
struct Dialogue {
  DialogueStage stage = DialogueStage::kOpen;
  int current = 0;
  std::vector<std::vector<std::string>> choices;
  TextCell previous_zone;
  TextCell next_zone;
  TextCell confirm_zone;
};

// A live zone and the pointer cell in the middle of those whose hot spot hits it.
struct LiveZone {
  int zone = 0;
  TextCell cell;
  friend bool operator==(const LiveZone&, const LiveZone&) = default;
};

// The pointer's cell and the live zone its hot spot is in (-1: none).
struct PointerPlace {
  TextCell cell;
  int zone = -1;
};

}  // namespace pp::platform
