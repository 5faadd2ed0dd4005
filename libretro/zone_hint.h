#pragma once
// The zone hint: while the game waits for a command or a choice, the live zone under its
// pointer (the one a confirm would act on) outlined in the picture handed to the front end. It
// is drawn over the core's copy of the frame only; the game never sees it.
#include <cstdint>
#include <optional>
#include <span>

#include "program/program.h"
#include "session/game_wait.h"

namespace pp::libretro {

// A live zone's rectangle in the game's 320 x 200 pixels, edges included.
struct HintRect {
  int left = 0, right = 0, top = 0, bottom = 0;
  friend bool operator==(const HintRect&, const HintRect&) = default;
};

// The zone to outline now; none where the game waits for nothing a pointer confirms.
std::optional<HintRect> HintedZone(const Program& program, session::Wait wait);

// Outlines `rect` in a picture of width x height showing the game's 320 x 200 pixels.
void DrawHint(const HintRect& rect, std::span<std::uint32_t> picture, int width, int height);

}  // namespace pp::libretro
