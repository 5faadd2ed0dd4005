/*
 * Keeps one streaming texture in step with the caller's frame: Source remakes it when the scaled
 * size changes, refills it when it is marked stale, and otherwise returns it untouched.
 */
#include "app/sdl_frame_textures.h"

#include <cstdint>

#include "desktop/pixel_blow_up.h"

namespace pp::app {

SDL_Texture* SdlFrameTextures::Source(SDL_Renderer* renderer, const host::Frame& frame, int scale_x,
                                      int scale_y) {
  const int w = frame.width * scale_x;
  const int h = frame.height * scale_y;
  if (texture_ != nullptr && (w != width_ || h != height_)) Forget();
  if (texture_ == nullptr) {
    texture_ =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (texture_ == nullptr) return nullptr;
    width_ = w;
    height_ = h;
    // A new texture holds no picture yet, so it must be filled even when the frame has not
    // changed.
    stale_ = true;
  }
  if (!stale_) return texture_;
  if (scale_x == 1 && scale_y == 1) {
    SDL_UpdateTexture(texture_, nullptr, frame.rgb.data(),
                      frame.width * static_cast<int>(sizeof(std::uint32_t)));
  } else {
    void* pixels = nullptr;
    int pitch_bytes = 0;
    // On failure stale_ stays set, so the next call tries the fill again.
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch_bytes) != 0) return nullptr;
    // SDL gives the pitch in bytes, possibly wider than a row; BlowUp gets it in pixels.
    BlowUp(frame.rgb, frame.width, frame.height, scale_x, scale_y,
           static_cast<std::uint32_t*>(pixels),
           pitch_bytes / static_cast<int>(sizeof(std::uint32_t)));
    SDL_UnlockTexture(texture_);
  }
  stale_ = false;
  return texture_;
}

void SdlFrameTextures::Forget() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  stale_ = true;
}

}  // namespace pp::app
