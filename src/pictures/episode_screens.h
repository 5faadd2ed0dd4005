#pragma once
// The two full screens built from a bank: an episode's presentation and the title page.
#include "program/program.h"

namespace pp {

// Loads the episode's presentation bank, puts its first picture into BackBuffer as the picture
// window's background, shows it with picture 2 at the top left of the text window, and puts the
// pointer at row 1, column 1.
void ShowPresentation(Program& p);

// Loads the title bank of episode 0 in colour set 0 and shows its picture on the whole screen.
void ShowTitlePicture(Program& p);

}  // namespace pp
