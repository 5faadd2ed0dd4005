#pragma once
// The texture the window's picture is scaled from: the scanned-out frame itself, or, for the
// sharp filter, the frame blown up by whole pixels on the CPU (so the bilinear step only softens
// the seams). Only the one the view needs is kept, each made when first needed and filled again
// only when the frame has changed; the frame is kept by the caller.
#include <SDL.h>

#include "host/scan_out.h"

namespace pp::app {

class SdlFrameTextures {
 public:
  SdlFrameTextures() = default;
  ~SdlFrameTextures() { Forget(); }
  SdlFrameTextures(const SdlFrameTextures&) = delete;
  SdlFrameTextures& operator=(const SdlFrameTextures&) = delete;

  // The frame's pixels have changed.
  void Changed() { stale_ = true; }
  // The texture to scale from, with the frame's pixels blown up scale_x by scale_y (1 by 1: the
  // frame as it is); nullptr when the renderer can make none.
  SDL_Texture* Source(SDL_Renderer* renderer, const host::Frame& frame, int scale_x, int scale_y);
  // Frees the textures: after a device reset, which took them, or at the end.
  void Forget();

 private:
  SDL_Texture* texture_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool stale_ = true;
};

}  // namespace pp::app
