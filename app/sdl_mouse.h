#pragma once
// The mouse over the window: the cell under it goes to the pointing device, so the game's pointer
// follows it; a left click confirms there, a right click is Esc. Over the picture the system
// cursor is hidden (the game's pointer stands for it), or a hand over a zone a click would act on
// when the zone hint is on.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "desktop/cursor_shape.h"
#include "desktop/view_geometry.h"
#include "platform/pointing_device.h"

namespace pp::app {

class SdlMouse {
 public:
  SdlMouse();
  ~SdlMouse();
  SdlMouse(const SdlMouse&) = delete;
  SdlMouse& operator=(const SdlMouse&) = delete;

  // A motion, button or window-leave event, with the picture's place in window coordinates.
  // Key bytes (Esc for the right button) are appended to *bytes.
  void OnEvent(const SDL_Event& event, const Rect& picture, platform::PointingDevice& device,
               std::vector<std::uint8_t>* bytes);
  // Shows the cursor the cell under the mouse calls for; the probe is asked only with the hint on.
  void UpdateCursor(bool zone_hint, const LiveZoneProbe& live_zone, bool outlined);
  // The plain arrow, wherever the mouse is (over the window's menu).
  void ShowPlainCursor() { Show(CursorShape::kArrow); }
  // The cell under the mouse, if it is over the picture.
  std::optional<ScreenCell> cell() const { return cell_; }

 private:
  void Show(CursorShape shape);

  std::optional<ScreenCell> cell_;
  SDL_Cursor* hand_ = nullptr;
  SDL_Cursor* arrow_ = nullptr;
  std::optional<CursorShape> shown_;
};

}  // namespace pp::app
