#include "pictures/show_picture.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "format/story_numbers.h"
#include "interaction/pointer.h"
#include "pictures/animation_record.h"
#include "pictures/finish_story.h"
#include "pictures/picture_bank.h"
#include "pictures/picture_decoder.h"

namespace pp {
namespace {

// Rows 0 to 17 are the picture window; a pointer below them is in the text window.
constexpr int kLastPictureWindowRow = 17;

// Nearest multiple of 8, 4 rounding up, in 16-bit two's complement (-3 becomes 0).
std::int16_t RoundToColumn(std::int16_t x) {
  const auto word = static_cast<std::uint16_t>(x);
  const int r = word & 7;
  return static_cast<std::int16_t>(r < 4 ? word - r : word + 8 - r);
}

}  // namespace

void DrawDecodedPicture(Program& p, std::int16_t x, std::int16_t y) {
  const int columns = p.pictures.PictureWidth / 8;
  const int lines = p.pictures.PictureHeight;
  const int column = x / 8;
  // The drivers draw only what fits the screen, so the visible columns and lines are moved to
  // the front of LineBuffer as a smaller picture.
  const int first_column = std::max(0, -column);
  const int end_column = std::min(columns, kScreenColumns - column);
  const int first_line = std::max(0, -static_cast<int>(y));
  const int end_line = std::min(lines, kScreenLines - y);
  if (first_column >= end_column || first_line >= end_line) return;
  const int visible_lines = end_line - first_line;
  if (first_column != 0 || end_column != columns || visible_lines != lines) {
    std::uint8_t* buffer = p.pictures.LineBuffer.data();
    for (int c = first_column; c < end_column; ++c) {
      // A strip's new place may overlap its old one.
      std::memmove(buffer + 4 * (c - first_column) * visible_lines,
                   buffer + 4 * (c * lines + first_line),
                   4 * static_cast<std::size_t>(visible_lines));
    }
  }
  p.display.Driver.DrawPictureAt(p, static_cast<std::uint16_t>(8 * (column + first_column)),
                                 static_cast<std::uint16_t>(y + first_line),
                                 static_cast<std::uint16_t>(8 * (end_column - first_column)),
                                 static_cast<std::uint16_t>(visible_lines));
}

void DrawBankPicture(Program& p, std::int16_t n, std::int16_t x, std::int16_t y) {
  if (n <= 0 || n > kBankPictures) return;
  const std::int16_t rounded_x = RoundToColumn(x);
  const std::optional<std::size_t> address = BankPictureAddress(p, n);
  if (address && PictureDecoder(p, *address)) DrawDecodedPicture(p, rounded_x, y);
  // The story ends on its last picture even when a damaged bank kept it from being drawn.
  if (n == kFinalPicture && p.story.EpisodeNumber == kLastEpisode && rounded_x == 0 && y == 0) {
    FinishStory(p);
  }
}

void ShowPicture(Program& p, std::uint16_t n, std::int16_t x, std::int16_t y) {
  if (n == 0 || n > kLastAnimation) return;
  PictureState& pictures = p.pictures;
  if (pictures.RecordStoryPicture != 0) {
    pictures.StoryPicture = static_cast<std::uint8_t>(n);
    pictures.StoryPictureX = static_cast<std::uint16_t>(x);
    pictures.StoryPictureY = static_cast<std::uint16_t>(y);
  }
  const bool animation = n >= kFirstAnimation;
  int key_picture = n;
  std::int16_t key_x = x;
  std::int16_t key_y = y;
  if (animation) {
    const AnimationFrame first = AnimationFrameAt(p, n, 0);
    key_x = first.x;
    key_y = first.y;
    // From one animation to another the key picture always differs from ShownPicture.
    if (pictures.ShownPicture < kFirstAnimation) key_picture = first.picture;
  }
  if (pictures.ShownPicture == n) return;
  const bool key_changed = key_picture != pictures.ShownPicture ||
                           key_x != pictures.ShownPictureX || key_y != pictures.ShownPictureY;
  if (key_changed && pictures.ZonePictureActive == 0 &&
      p.input.PointerCursor.row > kLastPictureWindowRow) {
    p.display.Driver.ShowPictureWindow(p);
  }
  pictures.ShownPicture = static_cast<std::uint8_t>(n);
  if (!animation) {
    DrawBankPicture(p, static_cast<std::int16_t>(n), x, y);
    pictures.ShownPictureX = x;
    pictures.ShownPictureY = y;
    return;
  }
  if (p.replay.ReplayRunning == 0) HidePointer(p);
  const int frames = AnimationFrameCount(p, n);
  for (int i = 0; i < frames; ++i) {
    const AnimationFrame frame = AnimationFrameAt(p, n, i);
    DrawBankPicture(p, frame.picture, frame.x, frame.y);
  }
  if (p.replay.ReplayRunning == 0) ShowPointer(p);
}

}  // namespace pp
