/*
 * Places the picture in the window and maps window points back to character cells. FitPicture's
 * rectangle is what CellAtPoint expects, so clicks and drawing agree as long as both use the same
 * one.
 */
#include "desktop/view_geometry.h"

#include <algorithm>

namespace pp::app {

ViewGeometry FitPicture(int window_w, int window_h, int source_w, int source_h, Filter filter) {
  ViewGeometry view;
  if (window_w <= 0 || window_h <= 0 || source_w <= 0 || source_h <= 0) return view;
  Rect& r = view.picture;
  // The largest 4:3 rectangle, rounded to whole pixels.
  if (static_cast<long long>(window_w) * kAspectHeight <=
      static_cast<long long>(window_h) * kAspectWidth) {
    r.w = window_w;
    // Adding half the divisor rounds to nearest: a width of 1001 gives 6010 / 8, so 751 for an
    // exact 750.75.
    r.h = static_cast<int>((static_cast<long long>(window_w) * kAspectHeight * 2 + kAspectWidth) /
                           (kAspectWidth * 2));
  } else {
    r.h = window_h;
    r.w = static_cast<int>((static_cast<long long>(window_h) * kAspectWidth * 2 + kAspectHeight) /
                           (kAspectHeight * 2));
  }
  r.w = std::clamp(r.w, 1, window_w);
  r.h = std::clamp(r.h, 1, window_h);
  r.x = (window_w - r.w) / 2;
  r.y = (window_h - r.h) / 2;

  switch (filter) {
    case Filter::kSharp:
      // Whole factors, rounded down. A 320 x 200 frame in a 1600 x 1200 picture gets 5 and 6,
      // which fits exactly and needs no bilinear step.
      view.prescale_x = std::max(1, r.w / source_w);
      view.prescale_y = std::max(1, r.h / source_h);
      view.bilinear = r.w != source_w * view.prescale_x || r.h != source_h * view.prescale_y;
      break;
    case Filter::kNearest:
      break;
    case Filter::kSmooth:
      view.bilinear = r.w != source_w || r.h != source_h;
      break;
  }
  return view;
}

std::optional<ScreenCell> CellAtPoint(const Rect& picture, int x, int y) {
  if (picture.w <= 0 || picture.h <= 0) return std::nullopt;
  if (x < picture.x || y < picture.y || x >= picture.x + picture.w || y >= picture.y + picture.h) {
    return std::nullopt;
  }
  // The cells split the 4:3 picture evenly, so the aspect correction is undone here too.
  const long long dx = x - picture.x;
  const long long dy = y - picture.y;
  // dy is below picture.h, so the row stays under kScreenRows: in a 600 high picture, 599 * 25 /
  // 600 is 24.
  return ScreenCell{static_cast<int>(dy * kScreenRows / picture.h),
                    static_cast<int>(dx * kScreenColumns / picture.w)};
}

}  // namespace pp::app
