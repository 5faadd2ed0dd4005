#include "interaction/narration.h"

#include <algorithm>
#include <string_view>

#include "display/cursors.h"
#include "format/story_numbers.h"
#include "interaction/markup.h"
#include "interaction/pointer.h"
#include "interaction/zone_hit_test.h"
#include "program/world_records.h"

namespace pp {
namespace {

constexpr std::uint8_t kSpaceCode = 32;

// The host, when it takes texts and dialogues.
platform::HostHooks* TextListener(const Program& p) {
  platform::HostHooks* host = p.machine.host();
  return host != nullptr && host->TakesTexts() ? host : nullptr;
}

// The host, when it takes the pointer's place and the live zones.
platform::HostHooks* PointerListener(const Program& p) {
  platform::HostHooks* host = p.machine.host();
  return host != nullptr && host->TakesPointer() ? host : nullptr;
}

// A character in a cell: a new line where the row changes or the cell lies behind the line's
// end, spaces where a position code skipped cells of the same row.
void AddCharacter(TextLines& text, CellPosition cell, std::uint8_t code) {
  if (text.lines.empty()) text.first = cell;
  if (text.lines.empty() || cell.row != text.next.row || cell.column < text.next.column) {
    text.lines.emplace_back();
  } else {
    text.lines.back().append(cell.column - text.next.column, static_cast<char>(kSpaceCode));
  }
  text.lines.back().push_back(static_cast<char>(code));
  text.next = {cell.row, static_cast<std::uint16_t>(cell.column + 1)};
}

// The lines without spaces at their ends; none when nothing but spaces was drawn.
std::vector<std::string> Trimmed(std::vector<std::string> lines) {
  bool any = false;
  for (std::string& line : lines) {
    const std::size_t begin = line.find_first_not_of(static_cast<char>(kSpaceCode));
    if (begin == std::string::npos) {
      line.clear();
      continue;
    }
    const std::size_t end = line.find_last_not_of(static_cast<char>(kSpaceCode));
    line = line.substr(begin, end - begin + 1);
    any = true;
  }
  if (!any) lines.clear();
  return lines;
}

// Follows the markup as RenderText would from the current cursor, without drawing.
struct MarkupReader {
  CellPosition cursor;
  CellPosition line_start;
  TextLines text;
  void NewLine() {
    ++line_start.row;
    cursor = line_start;
  }
  void Colour(std::uint8_t) {}
  void Position(std::uint8_t row, std::uint8_t column) {
    cursor = {row, column};
    line_start = cursor;
  }
  void Character(std::uint8_t code) {
    if (cursor.row >= kScreenRows || cursor.column >= kScreenColumns) return;
    AddCharacter(text, cursor, code);
    cursor = NextTextCell(cursor);
  }
};

// The lines story text t would be drawn in; none for t = 0 or a number with no text.
std::vector<std::string> StoryTextLines(const Program& p, std::uint8_t t) {
  const std::size_t n = t + kStoryTextBase;
  if (t == 0 || n > p.text.TextIndex.size()) return {};
  const std::uint16_t offset = p.text.TextIndex[n - 1];
  if (offset >= p.text.LoadedTextEnd) return {};
  MarkupReader reader{p.text.TextCursor, p.text.TextLineStart, {}};
  ReadMarkup(p.text.TextStore, offset, reader);
  return Trimmed(std::move(reader.text.lines));
}

// floor(a / 8) for any sign.
int FloorDiv8(int a) {
  return a >= 0 ? a / 8 : -((7 - a) / 8);
}

// Each live zone with the middle one of the pointer cells whose hot spot hits it, in zone order.
// Only the cells under a zone's rectangle are asked about (in rows from the top, each from the
// left, as a scan of the whole screen would meet them); an earlier zone may take some of them.
std::vector<platform::LiveZone> LiveZoneCells(const Program& p) {
  const LiveZoneMap map(p);
  std::vector<platform::LiveZone> zones;
  std::vector<CellPosition> hits;
  for (const LiveZoneMap::Rect& r : map.live()) {
    // The hot spot of cell (row, column) is (8 * column + 3, 8 * row + 5).
    const int first_row = std::max<int>(kPointerTopRow, -FloorDiv8(5 - r.top));
    const int last_row = std::min<int>(kPointerBottomRow, FloorDiv8(r.bottom - 5));
    const int first_column = std::max<int>(kPointerLeftColumn, -FloorDiv8(3 - r.left));
    const int last_column = std::min<int>(kPointerRightColumn, FloorDiv8(r.right - 3));
    hits.clear();
    for (int row = first_row; row <= last_row; ++row) {
      for (int column = first_column; column <= last_column; ++column) {
        const CellPosition cell{static_cast<std::uint16_t>(row),
                                static_cast<std::uint16_t>(column)};
        if (map.At(cell) == r.zone + 1) hits.push_back(cell);
      }
    }
    if (hits.empty()) continue;
    const CellPosition middle = hits[hits.size() / 2];
    zones.push_back({r.zone, {middle.row, middle.column}});
  }
  return zones;
}

// The cell of the zone of this command code among the live zones; row 0 where none hits it.
platform::TextCell ZoneCell(const std::vector<platform::LiveZone>& zones, std::uint8_t command) {
  for (const platform::LiveZone& z : zones) {
    if (z.zone + 1 == command) return z.cell;
  }
  return {};
}

}  // namespace

void BeginNarration(Program& p, platform::TextPlace place) {
  NarrationState& n = p.narration;
  if (n.depth++ > 0) return;
  n.place = place;
  n.text = {};
}

void NarrateCharacter(Program& p, std::uint8_t code) {
  NarrationState& n = p.narration;
  if (n.depth == 0 || TextListener(p) == nullptr) return;
  AddCharacter(n.text, p.text.TextCursor, code);
}

void EndNarration(Program& p) {
  NarrationState& n = p.narration;
  if (n.depth == 0 || --n.depth > 0) return;
  platform::HostHooks* listener = TextListener(p);
  if (listener == nullptr) return;
  platform::ShownText shown;
  shown.place = n.place;
  shown.at = {n.text.first.row, n.text.first.column};
  shown.lines = Trimmed(std::move(n.text.lines));
  n.text = {};
  if (!shown.lines.empty()) listener->OnTextShown(shown);
}

void NarrateEnd(Program& p) {
  if (platform::HostHooks* listener = TextListener(p)) {
    platform::ShownText shown;
    shown.place = platform::TextPlace::kEnd;
    listener->OnTextShown(shown);
  }
}

void NarrateDialogue(Program& p, platform::DialogueStage stage, int current) {
  platform::HostHooks* listener = TextListener(p);
  if (listener == nullptr) return;
  platform::Dialogue dialogue;
  dialogue.stage = stage;
  dialogue.current = current;
  for (int c = 0; c < kChoiceCount; ++c) {
    const std::uint8_t t = StateField(p, p.story.CurrentState, kStateChoiceTexts + c);
    // The stepping stops at the first choice without a text, so later ones are never shown.
    if (t == 0) break;
    dialogue.choices.push_back(StoryTextLines(p, t));
  }
  const std::vector<platform::LiveZone> zones = LiveZoneCells(p);
  dialogue.previous_zone = ZoneCell(zones, kCommandPreviousChoice);
  dialogue.next_zone = ZoneCell(zones, kCommandNextChoice);
  dialogue.confirm_zone = ZoneCell(zones, kCommandConfirmChoice);
  listener->OnDialogue(dialogue);
}

void NarratePointer(Program& p) {
  platform::HostHooks* listener = PointerListener(p);
  if (listener == nullptr || p.replay.ReplayRunning != 0) return;
  const CellPosition cell = p.input.PointerCursor;
  const platform::PointerPlace place{{cell.row, cell.column}, LiveZoneAt(p, cell) - 1};
  NarrationState& n = p.narration;
  if (n.pointer_told && n.pointer.cell.row == place.cell.row &&
      n.pointer.cell.column == place.cell.column && n.pointer.zone == place.zone) {
    return;
  }
  n.pointer_told = true;
  n.pointer = place;
  listener->OnPointerPlace(place);
}

void NarrateLiveZones(Program& p) {
  platform::HostHooks* listener = PointerListener(p);
  if (listener == nullptr || p.replay.ReplayRunning != 0) return;
  std::vector<platform::LiveZone> zones = LiveZoneCells(p);
  NarrationState& n = p.narration;
  if (n.zones_told && zones == n.zones) return;
  n.zones_told = true;
  n.zones = std::move(zones);
  listener->OnLiveZones(n.zones);
}

}  // namespace pp
