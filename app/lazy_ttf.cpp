// SDL2_ttf's functions the scroll-back calls, opening the library at the first: it and the
// libraries it needs (FreeType, HarfBuzz, GLib) are mapped only once the scroll-back is shown.
#include <SDL_ttf.h>

#include "app/lazy_libraries.h"

using pp::app::ttf_library;

extern "C" {

int TTF_Init(void) {
  return PP_ON_DEMAND(ttf_library, TTF_Init)();
}

void TTF_Quit(void) {
  PP_ON_DEMAND(ttf_library, TTF_Quit)();
}

TTF_Font* TTF_OpenFont(const char* file, int ptsize) {
  return PP_ON_DEMAND(ttf_library, TTF_OpenFont)(file, ptsize);
}

void TTF_CloseFont(TTF_Font* font) {
  PP_ON_DEMAND(ttf_library, TTF_CloseFont)(font);
}

int TTF_FontLineSkip(const TTF_Font* font) {
  return PP_ON_DEMAND(ttf_library, TTF_FontLineSkip)(font);
}

SDL_Surface* TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color fg) {
  return PP_ON_DEMAND(ttf_library, TTF_RenderUTF8_Blended)(font, text, fg);
}

int TTF_SizeUTF8(TTF_Font* font, const char* text, int* w, int* h) {
  return PP_ON_DEMAND(ttf_library, TTF_SizeUTF8)(font, text, w, h);
}

}  // extern "C"
