/*
 * Finds the live zone under the game's pointer and draws a one-pixel frame around it in the front
 * end's picture. HintedZone yields a rectangle in game pixels only during a command or choice wait
 * with the pointer visible, and DrawHint scales it to the picture's size.
 */
#include "libretro/zone_hint.h"

#include <algorithm>

#include "interaction/zone_hit_test.h"

namespace pp::libretro {
namespace {

// Bright yellow, the colour the game gives its quit prompt.
constexpr std::uint32_t kHintColour = 0xFFFF55;

}  // namespace

std::optional<HintRect> HintedZone(const Program& program, session::Wait wait) {
  if ((wait != session::Wait::kCommand && wait != session::Wait::kChoice) ||
      program.input.PointerVisible != 1) {
    return std::nullopt;
  }
  const LiveZoneMap zones(program);
  const std::uint8_t code = zones.At(program.input.PointerCursor);
  for (const LiveZoneMap::Rect& r : zones.live()) {
    // Codes run one above zone numbers, so code 5 selects the rectangle of zone 4.
    if (r.zone + 1 == code) return HintRect{r.left, r.right, r.top, r.bottom};
  }
  return std::nullopt;
}

void DrawHint(const HintRect& rect, std::span<std::uint32_t> picture, int width, int height) {
  // The rectangle's pixels to the picture's: each game pixel covers [x * width / 320, ...).
  auto px = [&](int x) { return std::clamp(x * width / 320, 0, width - 1); };
  auto py = [&](int y) { return std::clamp(y * height / 200, 0, height - 1); };
  const int left = px(rect.left);
  // Ends just before the next game pixel starts: at width 640, right 19 gives 20 * 640 / 320 - 1 =
  // 39. The max keeps one column when a narrow picture would put right before left.
  const int right = std::max(left, px(rect.right + 1) - 1);
  const int top = py(rect.top);
  const int bottom = std::max(top, py(rect.bottom + 1) - 1);
  auto at = [&](int x, int y) -> std::uint32_t& {
    return picture[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)];
  };
  for (int x = left; x <= right; ++x) at(x, top) = at(x, bottom) = kHintColour;
  for (int y = top; y <= bottom; ++y) at(left, y) = at(right, y) = kHintColour;
}

}  // namespace pp::libretro
