/*
 * Converts the machine's shown texts and dialogues from font codes to UTF-8, each list of lines
 * becoming one string.
 */
#include "host/story_words.h"

#include "host/font_characters.h"

namespace pp::host {

std::string Utf8Text(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out.push_back('\n');
    for (const char code : lines[i]) {
      // A plain char may be signed, so the cast keeps a code such as 131 from turning negative
      // before the lookup.
      AppendUtf8(out, FontCharacter(static_cast<std::uint8_t>(code)).value_or(U' '));
    }
  }
  return out;
}

StoryText WordsOf(const platform::ShownText& shown) {
  return {shown.place, shown.at, Utf8Text(shown.lines)};
}

StoryDialogue WordsOf(const platform::Dialogue& dialogue) {
  StoryDialogue words;
  words.stage = dialogue.stage;
  words.current = dialogue.current;
  for (const auto& lines : dialogue.choices) words.choices.push_back(Utf8Text(lines));
  words.previous_zone = dialogue.previous_zone;
  words.next_zone = dialogue.next_zone;
  words.confirm_zone = dialogue.confirm_zone;
  return words;
}

}  // namespace pp::host
