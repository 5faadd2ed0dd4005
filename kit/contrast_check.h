#pragma once
// Contrast per adapter: each adapter shows a picture's colour numbers through its own colour file,
// and the two-colour adapters (CGA, Hercules) reduce every pair to black, white or their
// checkerboard. This finds what the story draws that then vanishes or breaks up: the lettering,
// lines and buttons of each episode's corner picture (the frame every talk uses), and pictures
// whose shapes run together.
#include <vector>

#include "format/adapters.h"
#include "kit/colour_file.h"
#include "kit/finding.h"
#include "kit/story_folder.h"
#include "kit/story_names.h"

namespace pp::kit {

// The two screen colours a colour pair shows as on an adapter, as its drawing places them (the
// lower first, since the two trade places from line to line): both colours on the EGA and the
// PC1512, the first alone on the Tandy, and on the CGA and Hercules each colour lit (15) when it
// is 8 or more and dark (0) otherwise. Equal colours are a plain colour, others a checkerboard.
struct ShownPair {
  std::uint8_t low = 0;
  std::uint8_t high = 0;
  bool operator==(const ShownPair&) const = default;
  bool Checkered() const { return low != high; }
};
ShownPair ShownOn(AdapterKind adapter, ColourPair pair);

// For every adapter whose colour file the story has, in each episode's colour set:
// - error: lettering or lines of the corner picture in a colour that shows as the colour under
//   them, or a button (a zone of the text window other than the portrait's) whose every colour
//   shows alike: the player cannot see them at all;
// - warning "low-contrast": on a two-colour adapter, corner lettering or lines in, or on, a
//   checkerboard, which breaks them into dots;
// - warning "picture-contrast": a picture (the title, a background or a game picture) more than
//   half of whose shapes' edges vanish, where the EGA keeps them.
// Each is placed at the colour file's entry at fault.
void CheckContrast(const StoryFolder& story, const StoryNames& names,
                   std::vector<Finding>& findings);

}  // namespace pp::kit
