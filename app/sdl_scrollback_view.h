#pragma once
// The scroll-back drawn over the picture: the last texts in a plain font (DejaVu Sans), larger
// than the game's, light on a dark veil that lets the picture show through.
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

#include "desktop/scrollback.h"

namespace pp::app {

class SdlScrollbackView {
 public:
  SdlScrollbackView() = default;
  ~SdlScrollbackView();
  SdlScrollbackView(const SdlScrollbackView&) = delete;
  SdlScrollbackView& operator=(const SdlScrollbackView&) = delete;

  // Loads the font for a window `height` pixels high; false with the reason in *error.
  bool Prepare(int height, std::string* error);
  // The lines that fit in a window this high, and the characters in one this wide.
  int PageLines(int height) const;
  int LineColumns(int width) const;
  // The lines, and `hint` (how to scroll and close) on the bottom line.
  void Draw(SDL_Renderer* renderer, int width, int height, const Scrollback& scrollback,
            const std::string& hint);

 private:
  TTF_Font* font_ = nullptr;
  int font_size_ = 0;
  bool ttf_started_ = false;
};

}  // namespace pp::app
