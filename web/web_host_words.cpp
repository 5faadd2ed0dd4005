// The page's share of the program's words: each text, the dialogues and the pointer's zone go to
// the page's words.js, which keeps them readable beside the canvas.
#include <string>
#include <vector>

#include "interaction/zone_hit_test.h"

#include "web/browser.h"
#include "web/web_host.h"

namespace pp::web {

void WebHost::ShowWords(const host::StoryText& text) {
  browser::ShowWords(static_cast<int>(text.place), text.text);
}

void WebHost::ShowDialogue(const host::StoryDialogue& dialogue) {
  // The choices cross to the page as one string with the separator only between them: three
  // choices carry two separators, and none gives an empty string.
  std::string choices;
  for (std::size_t i = 0; i < dialogue.choices.size(); ++i) {
    if (i > 0) choices.push_back(browser::kChoiceSeparator);
    choices += dialogue.choices[i];
  }
  // Row before column, in the order previous, next, confirm. The array ends with this method, so
  // the pointer is good only during the call.
  const int cells[6] = {dialogue.previous_zone.row, dialogue.previous_zone.column,
                        dialogue.next_zone.row,     dialogue.next_zone.column,
                        dialogue.confirm_zone.row,  dialogue.confirm_zone.column};
  browser::ShowDialogue(static_cast<int>(dialogue.stage), dialogue.current, choices, cells);
}

void WebHost::PointerMoved(const platform::PointerPlace& place) {
  browser::PointerPlace(place.cell.row, place.cell.column, place.zone);
}

void WebHost::LiveZones(const std::vector<platform::LiveZone>& zones) {
  // Three numbers per zone in one flat run; the count passed below is of zones, so two zones send
  // 2 with six numbers.
  std::vector<int> triples;
  for (const platform::LiveZone& z : zones) {
    triples.insert(triples.end(), {z.zone, z.cell.row, z.cell.column});
  }
  const int episode = program_ != nullptr ? program_->story.EpisodeNumber : 0;
  browser::LiveZones(episode, static_cast<int>(zones.size()), triples.data());
}

int WebHost::ZoneAt(int row, int column) const {
  // Negatives must go before the cast to 16 bits unsigned, where -1 would turn into 65535.
  if (program_ == nullptr || row < 0 || column < 0) return -1;
  const CellPosition cell{static_cast<std::uint16_t>(row), static_cast<std::uint16_t>(column)};
  // LiveZoneAt counts from one here: its 0 becomes the -1 that means no zone.
  return LiveZoneAt(*program_, cell) - 1;
}

std::string WebHost::LiveZoneRects() const {
  std::string lines;
  if (program_ == nullptr) return lines;
  for (const LiveZoneMap::Rect& r : LiveZoneMap(*program_).live()) {
    for (const int value : {r.zone, r.left, r.top, r.right, r.bottom}) {
      lines += std::to_string(value) + ' ';
    }
    // Turns the space after the fifth number into the line's end.
    lines.back() = '\n';
  }
  return lines;
}

// Only queues the event, behind those already waiting, so moves and clicks keep their order.
void WebHost::Point(int row, int column, bool click) {
  pointing_.push_back({row, column, click});
}

}  // namespace pp::web
