/*
 * Paints rectangles, text and outlines into a frame of 0xAARRGGBB pixels. ClearOverlay gives the
 * frame its size and empties it, so it comes before the first drawing. The other functions all
 * draw through Fill, which clips to the frame, so they can pass coordinates beyond its edges.
 * Nothing is blended: a later call replaces what an earlier one painted, and the order of calls
 * decides what shows.
 */
#include "desktop/overlay_paint.h"

#include <algorithm>

#include "format/screen.h"
#include "host/text_font.h"
#include "session/menu_model.h"

namespace pp::app {
namespace {

constexpr std::uint32_t kLight = 0xFFFFFF55;
constexpr std::uint32_t kDark = 0xFF000000;
// An alpha of 0xE0 makes the face slightly see-through once the overlay is laid over the picture;
// Fill stores the value as it is.
constexpr std::uint32_t kButtonFace = 0xE00000AA;
constexpr std::uint32_t kButtonEdge = 0xFFAAAAAA;
constexpr std::uint32_t kButtonText = 0xFFFFFFFF;

// A cell's edges in the overlay's pixels (the rows do not divide 480 evenly).
int CellX(int column) {
  return column * session::kMenuWidth / kScreenColumns;
}
int CellY(int row) {
  // Multiplying before dividing makes a cell end exactly where the next begins. With 480 pixels
  // and 25 rows the edges run 0, 19, 38, 57, 76, 96, so the fifth row is 20 pixels high and the
  // ones before it 19.
  return row * session::kMenuHeight / kScreenRows;
}

}  // namespace

void ClearOverlay(host::Frame& overlay) {
  overlay.width = session::kMenuWidth;
  overlay.height = session::kMenuHeight;
  overlay.rgb.assign(static_cast<std::size_t>(session::kMenuWidth) * session::kMenuHeight, 0);
}

// An x of -2 with a width of 12 paints columns 0 to 9. A rectangle of no size, or wholly outside,
// paints nothing. The alpha is replaced with the colour, so a colour of 0 makes pixels clear
// again.
void Fill(host::Frame& f, int x, int y, int w, int h, std::uint32_t colour) {
  const int x0 = std::max(0, x);
  const int y0 = std::max(0, y);
  const int x1 = std::min(f.width, x + w);
  const int y1 = std::min(f.height, y + h);
  for (int yy = y0; yy < y1; ++yy) {
    std::fill_n(f.rgb.begin() + static_cast<std::ptrdiff_t>(yy) * f.width + x0,
                std::max(0, x1 - x0), colour);
  }
}

// Each byte is one character of the host font, not UTF-8. A byte with no glyph leaves a gap of the
// usual width.
void Print(host::Frame& f, int x, int y, std::string_view text, std::uint32_t colour, int scale) {
  for (char c : text) {
    if (const host::TextGlyph* glyph = host::FindTextGlyph(static_cast<std::uint8_t>(c))) {
      for (int row = 0; row < kGlyph; ++row) {
        for (int bit = 0; bit < kGlyph; ++bit) {
          // Bit 7 is the leftmost pixel, so column 0 needs the largest shift.
          if (((*glyph)[row] >> (7 - bit) & 1) != 0) {
            Fill(f, x + bit * scale, y + row * scale, scale, scale, colour);
          }
        }
      }
    }
    x += kGlyph * scale;
  }
}

void DrawPlaces(host::Frame& overlay, const LiveCell& live) {
  // The bounds are tested first, so `live` is never called with a cell off the screen; those count
  // as dead and give the edge cells their outline.
  auto is_live = [&](int row, int column) {
    return row >= 0 && row < kScreenRows && column >= 0 && column < kScreenColumns &&
           live(row, column);
  };
  // Each edge of a live cell that borders a dead one (or the screen's edge): a yellow line two
  // pixels wide outside, a black one inside.
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      if (!is_live(row, column)) continue;
      const int x0 = CellX(column);
      const int x1 = CellX(column + 1);
      const int y0 = CellY(row);
      const int y1 = CellY(row + 1);
      // All four lines lie within the live cell, so dead neighbours stay untouched and two
      // adjoining live cells have no line between them.
      if (!is_live(row - 1, column)) {
        Fill(overlay, x0, y0, x1 - x0, 2, kLight);
        Fill(overlay, x0, y0 + 2, x1 - x0, 1, kDark);
      }
      if (!is_live(row + 1, column)) {
        Fill(overlay, x0, y1 - 2, x1 - x0, 2, kLight);
        Fill(overlay, x0, y1 - 3, x1 - x0, 1, kDark);
      }
      if (!is_live(row, column - 1)) {
        Fill(overlay, x0, y0, 2, y1 - y0, kLight);
        Fill(overlay, x0 + 2, y0, 1, y1 - y0, kDark);
      }
      if (!is_live(row, column + 1)) {
        Fill(overlay, x1 - 2, y0, 2, y1 - y0, kLight);
        Fill(overlay, x1 - 3, y0, 1, y1 - y0, kDark);
      }
    }
  }
}

// The yellow ring lies just outside the cell and the black line on its outermost pixels. Three
// nested fills make it, the last clearing the middle, along with anything drawn there before. At
// row 0 the top starts at -2 and is clipped.
void DrawCellFrame(host::Frame& overlay, int row, int column) {
  const int x0 = CellX(column) - 2;
  const int y0 = CellY(row) - 2;
  const int w = CellX(column + 1) - CellX(column) + 4;
  const int h = CellY(row + 1) - CellY(row) + 4;
  Fill(overlay, x0, y0, w, h, kLight);
  Fill(overlay, x0 + 2, y0 + 2, w - 4, h - 4, kDark);
  Fill(overlay, x0 + 3, y0 + 3, w - 6, h - 6, 0);
}

void DrawMenuButton(host::Frame& overlay, std::string_view label) {
  const session::SpaceArea& a = session::kMenuButtonArea;
  Fill(overlay, a.x, a.y, a.width, a.height, kButtonEdge);
  Fill(overlay, a.x + 2, a.y + 2, a.width - 4, a.height - 4, kButtonFace);
  constexpr int kScale = 2;
  // Sixteen pixels a byte, to match Print. A label wider than the button sticks out evenly at both
  // sides.
  const int text_w = static_cast<int>(label.size()) * kGlyph * kScale;
  Print(overlay, a.x + (a.width - text_w) / 2, a.y + (a.height - kGlyph * kScale) / 2, label,
        kButtonText, kScale);
}

}  // namespace pp::app
