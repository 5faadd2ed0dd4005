#pragma once
// The checker's findings on how texts sit in the window: a line that runs past column 39, a text
// that runs past row 24 and is cut, characters outside the cells cleared between texts (over
// the portrait, at the window's edge), and the characters a longer text leaves behind when a
// shorter one is drawn at the same place outside those cells. Each names the source line at
// fault and shows the rows as the window will show them.
#include <span>
#include <vector>

#include "kit/story_checker.h"
#include "kit/story_names.h"
#include "kit/text_file.h"

namespace pp::kit {

// The text window: the cells the engine clears between texts (rows 18 to 23, columns 10 to 38);
// every other cell keeps what was drawn.
inline constexpr int kClearedTop = 18;
inline constexpr int kClearedBottom = 23;
inline constexpr int kClearedLeft = 10;
inline constexpr int kClearedRight = 38;

struct CheckedText {
  const Text* bytes = nullptr;
  const NamedText* name = nullptr;
};

// Checks texts[first_own...]; all of texts are what may have been drawn before them.
void CheckTextLayouts(std::span<const CheckedText> texts, std::size_t first_own,
                      std::vector<Finding>& findings);

// A choice's text drawn over cells of the state's text it is shown with (the window shows the
// state's text, then the choice's over it): the hidden characters, at the choice's source line.
void CheckChoiceOver(const CheckedText& text, const CheckedText& choice, const std::string& what,
                     std::vector<Finding>& findings);

}  // namespace pp::kit
