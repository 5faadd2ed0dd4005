// The drawing the EGA and PC1512 share (kFourPlaneFamily): four colour planes behind a write
// mask, each logical pixel two screen pixels in both colours of its ColourPair, one 16-bit word
// per plane and cell line reached through RowAddressTable, and text whose colour picks its
// planes. Their plane registers and line layouts come from their profiles.
#include <algorithm>
#include <array>
#include <cstddef>

#include "display/adapter_profile.h"
#include "display/cell_drawing.h"

namespace pp::four_plane {
namespace {

constexpr std::uint8_t kAllPlanes = 0x0F;

// Cell lines of kWords masked words each, gathered while no tick can fall among their register
// writes and stored in the card's one step; a line that a tick falls among, and every line where
// the card has no such step, is written one by one. Gathering measures the room anew after each
// step, so a line's words are made where the one-by-one writes would make them: before any tick
// its writes deliver.
template <std::size_t kWords, std::size_t kLines>
class MaskedLines {
 public:
  MaskedLines(Program& p, const ScreenCells& cells) : p_(p), cells_(cells) {}
  ~MaskedLines() { Flush(); }
  MaskedLines(const MaskedLines&) = delete;
  MaskedLines& operator=(const MaskedLines&) = delete;

  void Add(std::uint16_t address, const std::array<platform::MaskedWord, kWords>& words) {
    if (count_ == room_) {
      Flush();
      room_ = cells_.masked_lines_room != nullptr
                  ? std::min(kLines, cells_.masked_lines_room(p_, kWords))
                  : 0;
      if (room_ == 0) {
        WriteOneByOne(address, words);
        return;
      }
    }
    addresses_[count_] = address;
    std::copy(words.begin(), words.end(), writes_.begin() + kWords * count_);
    ++count_;
  }

  void Flush() {
    if (count_ == 0) return;
    const std::size_t count = count_;
    count_ = 0;
    room_ = 0;
    if (cells_.write_masked_lines(p_, std::span(addresses_).first(count),
                                  std::span(writes_).first(kWords * count))) {
      return;
    }
    for (std::size_t i = 0; i < count; ++i) {
      WriteOneByOne(addresses_[i], std::span(writes_).subspan(kWords * i).template first<kWords>());
    }
  }

 private:
  void WriteOneByOne(std::uint16_t address, std::span<const platform::MaskedWord, kWords> words) {
    for (const platform::MaskedWord& w : words) {
      cells_.select_write_planes(p_, w.mask);
      WriteScreenWord(p_, address, w.word);
    }
  }

  Program& p_;
  const ScreenCells& cells_;
  std::size_t count_ = 0;
  std::size_t room_ = 0;
  // Only the first count_ lines are read: left unfilled, as a glyph's batch is made for each.
  std::array<std::uint16_t, kLines> addresses_;
  std::array<platform::MaskedWord, kWords * kLines> writes_;
};

// The plane words of one drawing's cell lines, all made with the one colour table the drawing
// selected: its lookup tables made (or found still made) at the first line.
class PlaneWordMaker {
 public:
  explicit PlaneWordMaker(Program& p) : p_(p) {}
  PlaneWords operator()(std::span<const std::uint8_t, 32> table, std::uint16_t line,
                        std::span<const std::uint8_t, 4> cell_line) {
    if (made_ == nullptr) made_ = &PlaneBitsFor(p_.display.plane_bits, table);
    return PlaneWordsOf(*made_, LinePairOrder(line), cell_line);
  }

 private:
  Program& p_;
  const CellLinePlaneBits* made_ = nullptr;
};

void DrawPictureAt(Program& p, const ScreenCells& cells, std::uint16_t x, std::uint16_t y,
                   std::uint16_t width, std::uint16_t height) {
  // Enough lines to a step to make its own cost small beside theirs.
  MaskedLines<4, 64> lines(p, cells);
  PlaneWordMaker make_words(p);
  DrawPictureCells(
      p, x, y, width, height,
      [&](auto table, std::uint16_t line, std::uint16_t column, auto cell_line) {
        const PlaneWords words = make_words(table, line, cell_line);
        const std::uint16_t address = CellAddress(p, cells, line, column);
        const std::array<platform::MaskedWord, 4> writes = {{
            {PlaneMask(3), words[3]},
            {PlaneMask(2), words[2]},
            {PlaneMask(1), words[1]},
            {PlaneMask(0), words[0]},
        }};
        lines.Add(address, writes);
      },
      [&] { lines.Flush(); });
}

// The cell cleared in all planes, then the glyph's pixels set in the planes of TextColour's low
// four bits.
void DrawChar(Program& p, const ScreenCells& cells, std::uint16_t glyph) {
  DrawGlyphCell(p, glyph, [&](const CellPosition& cell) {
    const std::array<std::uint16_t, 8> glyph_lines = DoubledGlyph(glyph);
    MaskedLines<2, 8> lines(p, cells);
    for (int k = 0; k < 8; ++k) {
      const std::uint16_t address =
          CellAddress(p, cells, static_cast<std::uint16_t>(8 * cell.row + k), cell.column);
      // The low four bits of the colour pick the planes the glyph's pixels are set in.
      const std::array<platform::MaskedWord, 2> writes = {{
          {kAllPlanes, 0},
          {p.text.TextColour, glyph_lines[k]},
      }};
      lines.Add(address, writes);
    }
  });
}

// The plane words of line L, column c at 2c behind the line's start in each plane's image,
// plane 3 first.
void RenderIntoBackBuffer(Program& p, const ScreenCells& cells, const BackLayout& back,
                          std::uint16_t lines) {
  // Where the line starts in each plane's image, worked out once a line (cells come line by
  // line).
  std::array<std::size_t, 4> line_start{};
  int started_line = -1;
  PlaneWordMaker make_words(p);
  const std::span<std::uint8_t> buffer = p.display.BackBuffer;
  RenderBackBufferCells(
      p, lines, [&](auto table, std::uint16_t line, std::uint16_t column, auto cell_line) {
        if (line != started_line) {
          for (int plane = 0; plane < 4; ++plane) {
            line_start[plane] = BackLineOffset(back, cells.planes, plane, line, lines);
          }
          started_line = line;
        }
        const PlaneWords words = make_words(table, line, cell_line);
        for (int plane = 3; plane >= 0; --plane) {
          const std::size_t at = line_start[plane] + 2u * column;
          if (at + 2 <= buffer.size()) {
            buffer[at] = static_cast<std::uint8_t>(words[plane] >> 8);
            buffer[at + 1] = static_cast<std::uint8_t>(words[plane] & 0xFF);
          } else {
            WriteBackBufferWord(p, at, words[plane]);
          }
        }
      });
}

}  // namespace
}  // namespace pp::four_plane

namespace pp {

const DrawingFamily kFourPlaneFamily = {
    .draw_picture_at = &four_plane::DrawPictureAt,
    .draw_char = &four_plane::DrawChar,
    .render_into_back_buffer = &four_plane::RenderIntoBackBuffer,
};

}  // namespace pp
