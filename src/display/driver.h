#pragma once
// The driver table: the twelve display operations every adapter's driver provides, the adapter
// selection that fills it, and the register helper the drivers share.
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

// Sets VideoSegment and the two buffer sizes for the adapter letter (E, C, A, T or H) and copies
// that adapter's DriverTemplate into DisplayDriver. E, the table's start, changes nothing; any
// other letter is refused earlier, by the entry, and changes nothing here either.
void SelectDisplayDriver(Program& p, char letter);

// Writes index to port, then value to port + 1: an indexed adapter register.
void WriteIndexedPort(Program& p, std::uint16_t port, std::uint8_t index, std::uint8_t value);

}  // namespace pp
