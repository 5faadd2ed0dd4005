#include "interaction/text.h"

#include <algorithm>
#include <array>
#include <span>

#include "disk/open_with_retry.h"
#include "display/font.h"
#include "format/file_names.h"
#include "format/screen.h"
#include "interaction/narration.h"
#include "interaction/pointer.h"

namespace pp {
namespace {

// Colours 1, 3 and 9 show as 15, and 4 as 12; every entry maps to itself.
constexpr std::array<std::uint8_t, 16> TextColourMap = {0, 15, 2,  15, 12, 5,  6,  7,
                                                        8, 15, 10, 11, 12, 13, 14, 15};

// A failed read counts as nothing read, so the destination keeps what it held.
std::uint16_t ReadInto(Program& p, std::uint16_t handle, std::span<std::uint8_t> destination) {
  const platform::DosResult result = p.machine.files.Read(handle, destination);
  return result.ok() ? result.value : 0;
}

// Reads a text file's header and then its payload over it, at `start` of TextStore and within
// both `limit` bytes and the end of the block; returns the payload's length.
std::uint16_t LoadTextFile(Program& p, const char* name, std::uint16_t start, std::uint16_t limit) {
  const std::uint16_t handle = OpenWithRetry(p, name);
  std::span<std::uint8_t> store = p.text.TextStore;
  const std::size_t room = store.size() > start ? store.size() - start : 0;
  std::span<std::uint8_t> destination = store.subspan(std::min<std::size_t>(start, store.size()));
  ReadInto(p, handle, destination.first(std::min(room, kFileHeaderBytes)));
  const std::uint16_t length =
      ReadInto(p, handle, destination.first(std::min<std::size_t>(room, limit)));
  p.machine.files.Close(handle);
  return length;
}

// Fills TextIndex from entry k on with the offsets behind each end marker in [begin, end); the
// entries run out at 123, so later texts of an overlong file are not indexed.
void IndexTexts(Program& p, std::uint16_t begin, std::uint16_t end, std::size_t k) {
  for (std::uint16_t j = begin; j < end && k < p.text.TextIndex.size(); ++j) {
    if (p.text.TextStore[j] == kTextEnd) {
      p.text.TextIndex[k] = static_cast<std::uint16_t>(j + 1);
      ++k;
    }
  }
}

// Draws one character code at TextCursor. A code without a glyph draws a blank cell, and a
// cursor placed off the 40 x 25 grid by a text's own codes draws nothing.
void DrawCode(Program& p, std::uint8_t code) {
  const CellPosition& cursor = p.text.TextCursor;
  if (cursor.row >= kScreenRows || cursor.column >= kScreenColumns) return;
  NarrateCharacter(p, code);
  const bool has_glyph = code >= kFirstGlyphCode && code <= kLastGlyphCode;
  p.display.Driver.DrawChar(p, has_glyph ? code - kFirstGlyphCode : 0);
}

// Draws what the markup asks for.
struct MarkupDrawer {
  Program& p;
  void NewLine() { pp::NewLine(p); }
  // The map is applied twice; for 0 to 15 it gives the same colour as once. Other indices have
  // no colour and leave TextColour as it is.
  void Colour(std::uint8_t i) {
    if (i < TextColourMap.size()) SetTextColour(p, TextColourMap[i]);
  }
  void Position(std::uint8_t row, std::uint8_t column) {
    SetTextCursor(p, row, column);
    p.text.TextLineStart = {row, column};
  }
  void Character(std::uint8_t code) { DrawCode(p, code); }
};

}  // namespace

void LoadCommonTexts(Program& p) {
  const std::uint16_t length = LoadTextFile(p, kCommonTextName, 0, kCommonTextBytes);
  p.text.EpisodeTextStart = static_cast<std::uint16_t>(length + 1);
  p.text.LoadedTextEnd = length;
  p.text.TextIndex[0] = 0;
  IndexTexts(p, 0, length, 1);
}

void LoadEpisodeTexts(Program& p) {
  const auto name = kEpisodeTextName.With(p.story.EpisodeNumber & 0xFF);
  const std::uint16_t start = p.text.EpisodeTextStart;
  // With 2000 bytes of common texts a full episode file would run one byte past the block, so
  // the read stops at its end.
  const std::uint16_t length = LoadTextFile(p, name.data(), start, kEpisodeTextBytes);
  const auto end = static_cast<std::uint16_t>(start + length);
  p.text.LoadedTextEnd = end;
  p.text.TextIndex[kCommonTextCount] = start;
  IndexTexts(p, start, end, kCommonTextCount + 1);
}

void ShowText(Program& p, std::uint16_t n) {
  if (p.text.SlotDialogActive == 1 && n == 0) return;
  if (p.text.SlotDialogActive == 0 && n == 11) return;
  // A number without an entry, or an entry behind the loaded texts (the one behind an episode's
  // last text, or an earlier episode's longer tail), has no text to draw.
  if (n < 1 || n > p.text.TextIndex.size()) return;
  const std::uint16_t offset = p.text.TextIndex[n - 1];
  if (offset >= p.text.LoadedTextEnd) return;
  SetTextColour(p, 15);
  RenderText(p, offset);
}

void RenderText(Program& p, std::uint16_t offset) {
  const bool move_pointer = p.replay.ReplayRunning == 0 && p.text.StartupPhase == 0;
  // Erasing a pointer that is not on screen would paste its stale background over the screen.
  if (move_pointer && p.input.PointerVisible == 1) HidePointer(p);
  BeginNarration(p, platform::TextPlace::kTextWindow);
  // A text that runs to the end of the block without its end marker stops there.
  MarkupDrawer drawer{p};
  ReadMarkup(p.text.TextStore, offset, drawer);
  EndNarration(p);
  if (move_pointer) ShowPointer(p);
}

void PrintString(Program& p, const char* s) {
  for (; *s != '\0'; ++s) DrawCode(p, static_cast<std::uint8_t>(*s));
}

void SetTextCursor(Program& p, std::uint16_t row, std::uint16_t column) {
  p.text.TextCursor = {row, column};
}

void SetTextColour(Program& p, std::uint16_t n) {
  if (n < TextColourMap.size()) p.text.TextColour = TextColourMap[n];
}

void NewLine(Program& p) {
  ++p.text.TextLineStart.row;
  SetTextCursor(p, p.text.TextLineStart.row, p.text.TextLineStart.column);
}

}  // namespace pp
