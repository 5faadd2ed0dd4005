#pragma once
// The driver table: the twelve display operations every adapter's driver provides. The display
// folder fills it; everything that draws calls through it.
#include <cstdint>

namespace pp {

struct Program;

// The twelve display operations, in slot order. Arguments are 16-bit words.
struct DisplayDriver {
  // Switches to the adapter's graphics mode with a black screen, fills RowAddressTable.
  void (*SetGraphicsMode)(Program&) = nullptr;
  // Back to 80 x 25 text.
  void (*RestoreTextMode)(Program&) = nullptr;
  // LineBuffer straight onto the screen at pixel (x, y); x and width multiples of 8.
  void (*DrawPictureAt)(Program&, std::uint16_t x, std::uint16_t y, std::uint16_t width,
                        std::uint16_t height) = nullptr;
  // One glyph at TextCursor in TextColour, then TextCursor moves to the next cell.
  void (*DrawChar)(Program&, std::uint16_t glyph) = nullptr;
  // The picture window part of BackBuffer to the screen.
  void (*ShowPictureWindow)(Program&) = nullptr;
  // A 320 x 144 LineBuffer picture into BackBuffer, picture-window layout.
  void (*DrawPictureWindow)(Program&) = nullptr;
  // A 320 x 200 LineBuffer picture into BackBuffer, full-screen layout.
  void (*DrawFullScreenPicture)(Program&) = nullptr;
  // All of BackBuffer (full-screen layout) to the screen.
  void (*ShowFullScreen)(Program&) = nullptr;
  // Rows 18 to 23, columns 10 to 38 in colour 0.
  void (*ClearTextWindow)(Program&) = nullptr;
  // The pointer at PointerCursor, composed from the saved background.
  void (*DrawPointer)(Program&) = nullptr;
  // The saved background back into the pointer's cell.
  void (*ErasePointer)(Program&) = nullptr;
  // The screen bytes of PointerCursor's cell into PointerSaveArea.
  void (*SavePointerBackground)(Program&) = nullptr;

  bool operator==(const DisplayDriver&) const = default;
};

// The EGA's operations, which the table holds until an adapter is selected.
DisplayDriver DefaultDisplayDriver();

}  // namespace pp
