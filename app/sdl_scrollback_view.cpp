/*
 * Draws the scroll-back as lines of TrueType text over a translucent veil. Prepare comes first: it
 * starts SDL_ttf and opens a font sized to the window, which the sizing methods and Draw then use.
 * With no font, the sizing methods return fallbacks and Draw paints only the veil. PageLines and
 * LineColumns leave room for the margins and scroll bar that Draw lays out.
 */
#include "app/sdl_scrollback_view.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "app/lazy_libraries.h"

namespace pp::app {
namespace {

// The plain font, where Debian's fonts-dejavu-core puts it.
constexpr std::array<const char*, 2> kFontFiles = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};
// Eighteen lines to the window's height: a line is over twice the game's 8-pixel rows.
constexpr int kLinesPerWindow = 18;
constexpr int kMarginLines = 1;
constexpr SDL_Color kTextColour{240, 240, 240, 255};
constexpr SDL_Color kHintColour{255, 255, 85, 255};

// Three quarters of a line's height, at least 12: a height of 800 gives 800 / 20 = 40, then 30.
// The division truncates first, so 800 to 819 all give 30 and a small resize keeps the font.
int FontSize(int height) {
  return std::max(12, height / (kLinesPerWindow + 2 * kMarginLines) * 3 / 4);
}

}  // namespace

// The font must be closed while SDL_ttf is still running, so TTF_Quit comes last.
SdlScrollbackView::~SdlScrollbackView() {
  if (font_ != nullptr) TTF_CloseFont(font_);
  if (ttf_started_) TTF_Quit();
}

bool SdlScrollbackView::Prepare(int height, std::string* error) {
  if (!ttf_started_) {
    if (!ttf_library.Open(error)) return false;
    if (TTF_Init() != 0) {
      *error = TTF_GetError();
      return false;
    }
    ttf_started_ = true;
  }
  const int size = FontSize(height);
  if (font_ != nullptr && size == font_size_) return true;
  if (font_ != nullptr) TTF_CloseFont(font_);
  // Cleared so a failed load leaves no dangling font; the null also makes the next call try again
  // at the same size.
  font_ = nullptr;
  for (const char* file : kFontFiles) {
    font_ = TTF_OpenFont(file, size);
    if (font_ != nullptr) break;
  }
  if (font_ == nullptr) {
    *error = std::string("no font for it (install fonts-dejavu-core): ") + TTF_GetError();
    return false;
  }
  font_size_ = size;
  return true;
}

int SdlScrollbackView::PageLines(int height) const {
  if (font_ == nullptr) return 1;
  // One margin line goes at the top and one at the bottom, where the hint is drawn. At 800 pixels
  // with a line skip of 35 that is 22 - 2 = 20 lines.
  return std::max(1, height / TTF_FontLineSkip(font_) - 2 * kMarginLines);
}

int SdlScrollbackView::LineColumns(int width) const {
  if (font_ == nullptr) return 0;
  // An average character of running text, from a sample of it.
  static constexpr std::string_view kSample = "the quick brown fox jumps over a lazy dog, THE END";
  int sample_w = 0;
  if (TTF_SizeUTF8(font_, kSample.data(), &sample_w, nullptr) != 0 || sample_w <= 0) return 0;
  // Both side margins, then the scroll bar and its gap: 1280 - 160 - 32 - 12 = 1076. If the
  // 50-character sample measures 500 pixels, 107 columns fit.
  const int room = width - 2 * (width / 16) - width / 40 - 12;
  return std::max(20, static_cast<int>(static_cast<long long>(room) * kSample.size() / sample_w));
}

void SdlScrollbackView::Draw(SDL_Renderer* renderer, int width, int height,
                             const Scrollback& scrollback, const std::string& hint) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, 0, 0, 24, 236);
  SDL_RenderFillRect(renderer, nullptr);
  if (font_ == nullptr) return;
  const int skip = TTF_FontLineSkip(font_);
  const int left = width / 16;
  int y = skip * kMarginLines;
  const auto& lines = scrollback.lines();
  const std::size_t end = std::min(lines.size(), scrollback.first() + scrollback.page());
  // The loop's own step advances y, so an empty line or one that fails to render still keeps its
  // row.
  for (std::size_t i = scrollback.first(); i < end; ++i, y += skip) {
    if (lines[i].empty()) continue;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, lines[i].c_str(), kTextColour);
    if (surface == nullptr) continue;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (texture != nullptr) {
      const SDL_Rect dst{left, y, surface->w, surface->h};
      SDL_RenderCopy(renderer, texture, nullptr, &dst);
      SDL_DestroyTexture(texture);
    }
    SDL_FreeSurface(surface);
  }
  if (!hint.empty()) {
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, hint.c_str(), kHintColour)) {
      if (SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface)) {
        const SDL_Rect dst{left, height - skip, surface->w, surface->h};
        SDL_RenderCopy(renderer, texture, nullptr, &dst);
        SDL_DestroyTexture(texture);
      }
      SDL_FreeSurface(surface);
    }
  }
  // Where the view stands in the whole, as a bar at the right edge.
  if (lines.size() > scrollback.page()) {
    const int track = height - 2 * skip;
    const int bar_h = std::max(8, static_cast<int>(track * scrollback.page() / lines.size()));
    // The bar runs from the track's top at first() 0 to its bottom at size - page. With a track of
    // 720, 72 lines and a page of 18, it is 180 high and travels 540. The condition above keeps
    // the divisor over zero.
    const int bar_y =
        skip + static_cast<int>(static_cast<long long>(track - bar_h) * scrollback.first() /
                                (lines.size() - scrollback.page()));
    SDL_SetRenderDrawColor(renderer, 160, 160, 200, 255);
    const SDL_Rect bar{width - width / 40 - 6, bar_y, 6, bar_h};
    SDL_RenderFillRect(renderer, &bar);
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
}

}  // namespace pp::app
