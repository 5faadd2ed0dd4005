#pragma once
// Where the picture goes in the window: the 4:3 shape of a period monitor, as large as the window
// allows, centred between black bars, and how it is scaled to get there.
#include <optional>

#include "desktop/window_settings.h"
#include "format/screen.h"

namespace pp::app {

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct ViewGeometry {
  Rect picture;
  // Nearest-pixel factors that blow the frame up first; 1 when there is no such step.
  int prescale_x = 1;
  int prescale_y = 1;
  // Whether the step from the blown-up frame to the picture rectangle is bilinear. It is not
  // when the prescale already lands exactly on the rectangle, or for the nearest filter.
  bool bilinear = false;
  friend bool operator==(const ViewGeometry&, const ViewGeometry&) = default;
};

// Every adapter's monitor showed its whole raster at 4:3, whatever the raster's own shape.
inline constexpr int kAspectWidth = 4;
inline constexpr int kAspectHeight = 3;

// The game's screen is kScreenColumns x kScreenRows character cells whatever the adapter's
// raster.
struct ScreenCell {
  int row = 0;
  int column = 0;
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

// The cell under a point of the window (in the picture rectangle's own pixels); nothing over the
// bars around the picture.
std::optional<ScreenCell> CellAtPoint(const Rect& picture, int x, int y);

// The picture of a source_w x source_h frame in a window_w x window_h window.
ViewGeometry FitPicture(int window_w, int window_h, int source_w, int source_h, Filter filter);

}  // namespace pp::app
