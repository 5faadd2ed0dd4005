/*
 * Turns an emulated adapter's video memory into pixels, either as a Frame of 0xRRGGBB values or as
 * a PackedFrame of palette indices laid out as PNG rows. Both entry points look up the adapter's
 * kind in one constant table, whose entry casts the adapter to its own class and calls that
 * class's scan or pack function. Scanning handles text as well as graphics and sizes the frame
 * before writing to it. Packing handles only graphics modes and gives nullopt otherwise, so the
 * caller has to fall back on ScanOut.
 */
#include "host/scan_out.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "format/adapters.h"
#include "host/palette.h"
#include "host/text_font.h"
#include "platform/cga.h"
#include "platform/ega.h"
#include "platform/hercules.h"
#include "platform/pc1512.h"
#include "platform/tandy.h"

namespace pp::host {
namespace {

using platform::ScanMode;

constexpr int kColumns = 80;
constexpr int kRows = 25;

// Spreads the 8 bits of a plane byte into the low bits of 8 nibbles, bit 7 (the leftmost pixel)
// into nibble 0, so four planes combine into eight colour numbers with shifts and ors.
constexpr std::array<std::uint32_t, 256> MakeNibbleSpread() {
  std::array<std::uint32_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    for (int i = 0; i < 8; ++i) {
      // Pixel i is source bit 7 - i and lands in bit 4 * i: 0x81 has pixels 0 and 7 set and gives
      // 0x10000001.
      if (b & (0x80 >> i)) table[b] |= 1u << (4 * i);
    }
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kNibbleSpread = MakeNibbleSpread();

// Has to come before a scan takes frame.rgb.data(), since resizing can move the buffer.
void Resize(Frame& frame, int width, int height) {
  frame.width = width;
  frame.height = height;
  // Every scan writes each pixel, so the old contents need no clearing.
  frame.rgb.resize(static_cast<std::size_t>(width) * height);
}

// Four planes, 80 bytes a line; line_offset gives where a line starts within each plane.
template <typename LineOffset>
void ScanPlanes(const std::array<std::span<const std::uint8_t>, 4>& planes, std::uint8_t shown,
                LineOffset line_offset, Frame& frame) {
  Resize(frame, 640, 200);
  std::uint32_t* out = frame.rgb.data();
  for (int y = 0; y < 200; ++y) {
    const std::size_t base = line_offset(y);
    for (int b = 0; b < 80; ++b) {
      const std::size_t at = base + b;
      // Plane p is shifted left by p, so it supplies bit p of each nibble. With the top bit set in
      // planes 1 and 3 only, nibble 0 becomes 2 + 8 = 10, light green.
      std::uint32_t colours = kNibbleSpread[planes[0][at]] | kNibbleSpread[planes[1][at]] << 1 |
                              kNibbleSpread[planes[2][at]] << 2 | kNibbleSpread[planes[3][at]] << 3;
      // The multiplication copies the four-bit plane mask into all eight nibbles: 0x05 becomes
      // 0x55555555, which keeps planes 0 and 2.
      colours &= shown * 0x11111111u;
      for (int i = 0; i < 8; ++i) *out++ = kRgbiPalette[(colours >> (4 * i)) & 0x0F];
    }
  }
}

// One bit a pixel, bit 7 the leftmost.
template <typename LineOffset>
void ScanBits(std::span<const std::uint8_t> memory, int width, int height, std::uint32_t lit,
              LineOffset line_offset, Frame& frame) {
  Resize(frame, width, height);
  std::uint32_t* out = frame.rgb.data();
  for (int y = 0; y < height; ++y) {
    const std::size_t base = line_offset(y);
    // The width has to be a multiple of 8, as 640 and 720 are; with a remainder, later lines would
    // start too early in the frame.
    for (int b = 0; b < width / 8; ++b) {
      const std::uint8_t bits = memory[base + b];
      for (int i = 0; i < 8; ++i) *out++ = (bits & (0x80 >> i)) ? lit : kMonoBlack;
    }
  }
}

// Where each line starts in the interleaved memories: two banks on the CGA and PC1512, four on the
// Tandy and the Hercules.
constexpr std::size_t CgaLineOffset(int y) {
  return 0x2000 * (y % 2) + 80 * (y / 2);
}
constexpr std::size_t TandyLineOffset(int y) {
  return 0x2000 * (y % 4) + 160 * (y / 4);
}
constexpr std::size_t HerculesLineOffset(int y) {
  return 0x2000 * (y % 4) + 90 * (y / 4);
}

void ScanTandy(std::span<const std::uint8_t> memory, Frame& frame) {
  Resize(frame, 320, 200);
  std::uint32_t* out = frame.rgb.data();
  for (int y = 0; y < 200; ++y) {
    const std::size_t base = TandyLineOffset(y);
    for (int b = 0; b < 160; ++b) {
      // Two pixels a byte, the left one in the high nibble: 0x1E gives blue (1) and then yellow
      // (14).
      const std::uint8_t pair = memory[base + b];
      *out++ = kRgbiPalette[pair >> 4];
      *out++ = kRgbiPalette[pair & 0x0F];
    }
  }
}

// Sets only the glyph's lit pixels, so the caller must have painted the background first; a code
// without a glyph leaves that background showing. Nothing is clipped: the 8 x 8 box has to lie
// inside the frame.
void DrawGlyph(std::uint8_t code, int left, int top, std::uint32_t foreground, Frame& frame) {
  const TextGlyph* glyph = FindTextGlyph(code);
  if (glyph == nullptr) return;
  for (int row = 0; row < 8; ++row) {
    std::uint32_t* out = &frame.rgb[static_cast<std::size_t>(top + row) * frame.width + left];
    for (int i = 0; i < 8; ++i) {
      if ((*glyph)[row] & (0x80 >> i)) out[i] = foreground;
    }
  }
}

void FillCell(int left, int top, int width, int height, std::uint32_t colour, Frame& frame) {
  for (int row = top; row < top + height; ++row) {
    auto line = frame.rgb.begin() + static_cast<std::ptrdiff_t>(row) * frame.width;
    std::fill(line + left, line + left + width, colour);
  }
}

// Colour text, 8 x 8 cells. With blinking on, attribute bit 7 blinks (shown here as steady)
// and the background takes only bits 4-6.
void ScanColourText(std::span<const std::uint8_t> cells, bool blink, Frame& frame) {
  Resize(frame, kColumns * 8, kRows * 8);
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      // A cell is two bytes, the character code and then its attribute, so row 1, column 2 is at 2
      // * (80 + 2) = 164.
      const std::size_t at = 2 * static_cast<std::size_t>(row * kColumns + column);
      const std::uint8_t code = cells[at];
      const std::uint8_t attribute = cells[at + 1];
      // Attribute 0x9E has background 1 (blue) with blinking on and 9 (light blue) with it off;
      // its foreground is 14 (yellow) either way.
      const int background = blink ? (attribute >> 4) & 0x07 : attribute >> 4;
      FillCell(column * 8, row * 8, 8, 8, kRgbiPalette[background], frame);
      DrawGlyph(code, column * 8, row * 8, kRgbiPalette[attribute & 0x0F], frame);
    }
  }
}

// Monochrome text in the 9 x 14 cells of the monochrome monitor, the glyph centred in the cell.
void ScanMonoText(std::span<const std::uint8_t> cells, Frame& frame) {
  constexpr int kCellWidth = 9;
  constexpr int kCellHeight = 14;
  // The glyph takes rows 3 to 10 of the 14, leaving three below it, and the underline goes into
  // the middle one of those. Across, the glyph starts at the cell's left edge and the ninth column
  // stays background.
  constexpr int kGlyphTop = 3;
  constexpr int kUnderline = 12;
  Resize(frame, kColumns * kCellWidth, kRows * kCellHeight);
  // Skipped cells and the unlit pixels of ordinary ones are not written below, so without this an
  // earlier picture in a reused frame would show through.
  std::fill(frame.rgb.begin(), frame.rgb.end(), kMonoBlack);
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const std::size_t at = 2 * static_cast<std::size_t>(row * kColumns + column);
      const std::uint8_t code = cells[at];
      // Bits 3 and 7 are dropped before the comparisons, so 09h is underlined like 01h and F8h is
      // reversed like 70h.
      const std::uint8_t attribute = cells[at + 1] & 0x77;
      const int left = column * kCellWidth;
      const int top = row * kCellHeight;
      // Attributes 00h, 08h, 80h and 88h show nothing; 70h is reverse video.
      if (attribute == 0x00) continue;
      const bool reverse = attribute == 0x70;
      const std::uint32_t ink = reverse ? kMonoBlack : kMonoWhite;
      if (reverse) FillCell(left, top, kCellWidth, kCellHeight, kMonoWhite, frame);
      DrawGlyph(code, left, top + kGlyphTop, ink, frame);
      if (attribute == 0x01) FillCell(left, top + kUnderline, kCellWidth, 1, ink, frame);
    }
  }
}

void ScanEga(const platform::Ega& ega, Frame& frame) {
  if (ega.scan_mode() != ScanMode::kEga640x200x16) {
    ScanColourText(ega.text(), true, frame);
    return;
  }
  ScanPlanes(
      {ega.plane(0), ega.plane(1), ega.plane(2), ega.plane(3)}, 0x0F,
      [](int y) { return std::size_t{80} * y; }, frame);
}

void ScanCga(const platform::Cga& cga, Frame& frame) {
  if (cga.scan_mode() == ScanMode::kCga640x200x2) {
    const std::uint32_t lit = kRgbiPalette[cga.colour_select().colour];
    ScanBits(cga.memory(), 640, 200, lit, CgaLineOffset, frame);
  } else {
    ScanColourText(cga.memory(), cga.mode_control().blink, frame);
  }
  // Comes last because the scan above sets the frame's size and writes its pixels: a switched-off
  // picture keeps the mode's dimensions and only goes black.
  if (!cga.mode_control().video_enabled) std::fill(frame.rgb.begin(), frame.rgb.end(), kMonoBlack);
}

void ScanPc1512(const platform::Pc1512& pc, Frame& frame) {
  if (pc.scan_mode() == ScanMode::kPc1512640x200x16) {
    // The colour-select value serves here as the mask of planes shown, not as a palette entry as
    // on the CGA: 0 gives a black screen and 0x0F all 16 colours.
    ScanPlanes({pc.plane(0), pc.plane(1), pc.plane(2), pc.plane(3)}, pc.colour_select().colour,
               CgaLineOffset, frame);
  } else {
    ScanColourText(pc.plane(0), pc.mode_control().blink, frame);
  }
  if (!pc.mode_control().video_enabled) std::fill(frame.rgb.begin(), frame.rgb.end(), kMonoBlack);
}

void ScanTandyAdapter(const platform::Tandy& tandy, Frame& frame) {
  if (tandy.scan_mode() == ScanMode::kTandy320x200x16) {
    ScanTandy(tandy.memory(), frame);
  } else {
    ScanColourText(tandy.memory(), true, frame);
  }
}

void ScanHercules(const platform::Hercules& hercules, Frame& frame) {
  if (hercules.scan_mode() == ScanMode::kHercules720x348) {
    ScanBits(hercules.displayed_page(), 720, 348, kMonoWhite, HerculesLineOffset, frame);
  } else {
    // Text gives a 720 x 350 frame, two lines taller than the graphics one, so a mode change also
    // changes the frame's size.
    ScanMonoText(hercules.displayed_page(), frame);
  }
  if (!hercules.mode_control().video_enabled) {
    std::fill(frame.rgb.begin(), frame.rgb.end(), kMonoBlack);
  }
}

// Spreads the 8 bits of a plane byte over 8 pixels of four bits packed as a PNG stores them, two
// to a byte with the left one high, read as a little-endian word: bit 7 (the leftmost pixel) to
// bit 4, bit 6 to bit 0, bit 5 to bit 12 and so on.
constexpr std::array<std::uint32_t, 256> MakePackedSpread() {
  std::array<std::uint32_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    for (int i = 0; i < 8; ++i) {
      // Pixel i goes to byte i / 2, in the high nibble when i is even: 0xC0 gives 0x11, two lit
      // pixels in byte 0, and 0x20 gives 0x1000.
      if (b & (0x80 >> i)) table[b] |= 1u << (8 * (i / 2) + (i % 2 == 0 ? 4 : 0));
    }
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kPackedSpread = MakePackedSpread();

PackedFrame Packed(int width, int height, int bits, std::vector<std::uint32_t> palette) {
  PackedFrame frame{width, height, bits, std::move(palette), {}};
  // Rounds each row up to whole bytes before multiplying by the height, the same size WritePng
  // demands: 720 pixels at one bit give 727 / 8 = 90 bytes a row, and 348 rows give 31320.
  frame.rows.resize(static_cast<std::size_t>(width * bits + 7) / 8 * height);
  return frame;
}

template <typename LineOffset>
PackedFrame PackPlanes(const std::array<std::span<const std::uint8_t>, 4>& planes,
                       std::uint8_t shown, LineOffset line_offset) {
  // The full palette goes along even when the mask hides planes, so a pixel's index stays its
  // colour number.
  PackedFrame frame = Packed(640, 200, 4, {kRgbiPalette.begin(), kRgbiPalette.end()});
  std::uint8_t* out = frame.rows.data();
  const std::uint32_t mask = shown * 0x11111111u;
  for (int y = 0; y < 200; ++y) {
    const std::size_t base = line_offset(y);
    for (std::size_t at = base; at < base + 80; ++at) {
      const std::uint32_t colours =
          (kPackedSpread[planes[0][at]] | kPackedSpread[planes[1][at]] << 1 |
           kPackedSpread[planes[2][at]] << 2 | kPackedSpread[planes[3][at]] << 3) &
          mask;
      // The lowest byte holds the leftmost pair. Shifting the bytes out, instead of copying the
      // word, keeps this order whatever the host's own byte order is.
      for (int k = 0; k < 4; ++k) *out++ = static_cast<std::uint8_t>(colours >> (8 * k));
    }
  }
  return frame;
}

// Rows of `row_bytes` taken as they stand from where line_offset puts them.
template <typename LineOffset>
PackedFrame CopyRows(std::span<const std::uint8_t> memory, int width, int height, int bits,
                     std::vector<std::uint32_t> palette, LineOffset line_offset) {
  PackedFrame frame = Packed(width, height, bits, std::move(palette));
  const std::size_t row_bytes = frame.rows.size() / height;
  for (int y = 0; y < height; ++y) {
    // No bit is rearranged, so this suits only memory that already has the leftmost pixel in the
    // high bits. The whole row must lie inside the memory, as subspan requires.
    const auto row = memory.subspan(line_offset(y), row_bytes);
    std::copy(row.begin(), row.end(),
              frame.rows.begin() + static_cast<std::ptrdiff_t>(y * row_bytes));
  }
  return frame;
}
std::optional<PackedFrame> PackEga(const platform::Ega& ega) {
  if (ega.scan_mode() != ScanMode::kEga640x200x16) return std::nullopt;
  return PackPlanes({ega.plane(0), ega.plane(1), ega.plane(2), ega.plane(3)}, 0x0F,
                    [](int y) { return std::size_t{80} * y; });
}

std::optional<PackedFrame> PackCga(const platform::Cga& cga) {
  // A switched-off picture is left to ScanCga, which blackens it; copying the rows here would show
  // what is hidden.
  if (cga.scan_mode() != ScanMode::kCga640x200x2 || !cga.mode_control().video_enabled) {
    return std::nullopt;
  }
  // Entry 0 is the colour of clear bits and entry 1 that of set ones, matching ScanBits.
  return CopyRows(cga.memory(), 640, 200, 1, {kMonoBlack, kRgbiPalette[cga.colour_select().colour]},
                  CgaLineOffset);
}

std::optional<PackedFrame> PackPc1512(const platform::Pc1512& pc) {
  if (pc.scan_mode() != ScanMode::kPc1512640x200x16 || !pc.mode_control().video_enabled) {
    return std::nullopt;
  }
  return PackPlanes({pc.plane(0), pc.plane(1), pc.plane(2), pc.plane(3)}, pc.colour_select().colour,
                    CgaLineOffset);
}

std::optional<PackedFrame> PackTandy(const platform::Tandy& tandy) {
  if (tandy.scan_mode() != ScanMode::kTandy320x200x16) return std::nullopt;
  return CopyRows(tandy.memory(), 320, 200, 4, {kRgbiPalette.begin(), kRgbiPalette.end()},
                  TandyLineOffset);
}

std::optional<PackedFrame> PackHercules(const platform::Hercules& hercules) {
  if (hercules.scan_mode() != ScanMode::kHercules720x348 ||
      !hercules.mode_control().video_enabled) {
    return std::nullopt;
  }
  return CopyRows(hercules.displayed_page(), 720, 348, 1, {kMonoBlack, kMonoWhite},
                  HerculesLineOffset);
}

// One adapter's two ways of reading its memory, on the adapter as its own class: every adapter
// class reports its kind, and the table below files each class under that kind.
struct Scanner {
  AdapterKind kind;
  void (*scan)(const platform::VideoAdapter&, Frame&);
  std::optional<PackedFrame> (*pack)(const platform::VideoAdapter&);
};

// Scan and Pack are template arguments, so the lambdas capture nothing and convert to Scanner's
// plain function pointers. The casts are unchecked: Adapter must be the class that reports `kind`.
template <typename Adapter, void (*Scan)(const Adapter&, Frame&),
          std::optional<PackedFrame> (*Pack)(const Adapter&)>
constexpr Scanner ScannerOf(AdapterKind kind) {
  return {kind,
          [](const platform::VideoAdapter& adapter, Frame& frame) {
            Scan(static_cast<const Adapter&>(adapter), frame);
          },
          [](const platform::VideoAdapter& adapter) {
            return Pack(static_cast<const Adapter&>(adapter));
          }};
}

// In the catalogue's order (format/adapters.h).
constexpr std::array<Scanner, kAdapters.size()> kScanners = {{
    ScannerOf<platform::Ega, ScanEga, PackEga>(AdapterKind::kEga),
    ScannerOf<platform::Cga, ScanCga, PackCga>(AdapterKind::kCga),
    ScannerOf<platform::Pc1512, ScanPc1512, PackPc1512>(AdapterKind::kPc1512),
    ScannerOf<platform::Tandy, ScanTandyAdapter, PackTandy>(AdapterKind::kTandy),
    ScannerOf<platform::Hercules, ScanHercules, PackHercules>(AdapterKind::kHercules),
}};

// ScannerFor indexes without searching, so position i must hold kind i. If the catalogue grows and
// no entry is added here, the extra slot is zero-initialised, has kind 0 at a later index and
// stops the build.
constexpr bool ScannersInKindOrder() {
  for (std::size_t i = 0; i < kScanners.size(); ++i) {
    if (static_cast<std::size_t>(kScanners[i].kind) != i) return false;
  }
  return true;
}
static_assert(ScannersInKindOrder(), "kScanners[k] reads AdapterKind k");

// A kind past the table's end gives null, which ScanOut turns into a black frame and ScanOutPacked
// into nullopt.
const Scanner* ScannerFor(const platform::VideoAdapter& adapter) {
  const auto index = static_cast<std::size_t>(adapter.kind());
  return index < kScanners.size() ? &kScanners[index] : nullptr;
}

}  // namespace

void ScanOut(const platform::VideoAdapter& adapter, Frame& frame) {
  if (const Scanner* scanner = ScannerFor(adapter)) {
    scanner->scan(adapter, frame);
  } else {
    // An adapter this host does not know: a black screen of the common size.
    Resize(frame, 640, 200);
    std::fill(frame.rgb.begin(), frame.rgb.end(), kMonoBlack);
  }
}

Frame ScanOut(const platform::VideoAdapter& adapter) {
  Frame frame;
  ScanOut(adapter, frame);
  return frame;
}

Area GameArea(platform::ScanMode mode, int frame_width, int frame_height) {
  // Centres a 640 x 200 area in the Hercules graphics frame: (720 - 640) / 2 = 40 and (348 - 200)
  // / 2 = 74. The size is tested as well as the mode, so a frame of other dimensions is returned
  // whole.
  if (mode == platform::ScanMode::kHercules720x348 && frame_width == 720 && frame_height == 348) {
    return {40, 74, 640, 200};
  }
  return {0, 0, frame_width, frame_height};
}

}  // namespace pp::host

namespace pp::host {

// An unknown adapter, a text mode and a switched-off picture that the pack function declines all
// give the same nullopt; WriteScreenPng then takes the ScanOut path.
std::optional<PackedFrame> ScanOutPacked(const platform::VideoAdapter& adapter) {
  const Scanner* scanner = ScannerFor(adapter);
  return scanner != nullptr ? scanner->pack(adapter) : std::nullopt;
}

}  // namespace pp::host
