#include "app/sdl_mouse.h"

namespace pp::app {
namespace {

constexpr std::uint8_t kEscKey = 27;

}  // namespace

SdlMouse::SdlMouse()
    : hand_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND)),
      arrow_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW)) {}

SdlMouse::~SdlMouse() {
  if (hand_ != nullptr) SDL_FreeCursor(hand_);
  if (arrow_ != nullptr) SDL_FreeCursor(arrow_);
}

void SdlMouse::OnEvent(const SDL_Event& event, const Rect& picture,
                       platform::PointingDevice& device, std::vector<std::uint8_t>* bytes) {
  switch (event.type) {
    case SDL_MOUSEMOTION: {
      const std::optional<ScreenCell> cell = CellAtPoint(picture, event.motion.x, event.motion.y);
      // Only a new cell moves the pointer, so keys can move it on while the mouse rests.
      if (cell && cell != cell_) device.MoveTo(cell->row, cell->column);
      cell_ = cell;
      return;
    }
    case SDL_MOUSEBUTTONDOWN: {
      if (event.button.button == SDL_BUTTON_RIGHT) {
        bytes->push_back(kEscKey);
        return;
      }
      if (event.button.button != SDL_BUTTON_LEFT) return;
      cell_ = CellAtPoint(picture, event.button.x, event.button.y);
      if (!cell_) return;
      device.Click(cell_->row, cell_->column);
      // A click while the pointer is off the screen only confirms; the pointer then comes back
      // under the mouse, which may not move again.
      device.MoveTo(cell_->row, cell_->column);
      return;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) cell_.reset();
      return;
    default:
      return;
  }
}

void SdlMouse::UpdateCursor(bool zone_hint, const LiveZoneProbe& live_zone, bool outlined) {
  Show(CursorFor(cell_, zone_hint, live_zone, outlined));
}

void SdlMouse::Show(CursorShape shape) {
  if (shown_ == shape) return;
  shown_ = shape;
  if (shape == CursorShape::kHidden) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_Cursor* cursor = shape == CursorShape::kHand ? hand_ : arrow_;
  if (cursor != nullptr) SDL_SetCursor(cursor);
  SDL_ShowCursor(SDL_ENABLE);
}

}  // namespace pp::app
