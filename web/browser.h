#pragma once
// What the web host asks of the page (web/site/page.js): the wall clock, a yield to the browser,
// the canvas, the speaker's samples and the save folder's storage. Each is a call into the
// page's `Module.page` object.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/scan_out.h"

namespace pp::web {

class WebHost;

namespace browser {

// Milliseconds of the page's clock (performance.now()).
double NowMs();
// Suspends the program and lets the browser run for about `ms` (0: just yield once).
void Sleep(int ms);
// The same, cut short by the player's input (the page's handlers call its wake); true then.
bool SleepUntilInput(int ms);
// Tells the page which host its input handlers feed.
void AttachHost(WebHost* host);
// Draws width x height RGBA pixels on the canvas; the game's 40 x 25 cells cover `area` of it.
// `machine_ms` is the machine time the frame shows, for a page that times its frames.
void PresentRgba(const std::uint8_t* rgba, int width, int height, const host::Area& area,
                 double machine_ms);
// Queues 48 kHz mono samples for the speaker; the page drops them until sound has started.
void PlaySamples(const std::int16_t* samples, std::size_t count);
// Writes the save folder through to the browser's storage.
void SyncSaves();
// The program ended with this status.
void ProgramEnded(int status);
// The program's words beside the screen (host/story_words.h): a text shown at `place` (a
// platform::TextPlace); a dialogue's stage with its choices joined by kChoiceSeparator and the
// cells that hit its previous, next and confirm zones; the pointer's cell and zone.
inline constexpr char kChoiceSeparator = 31;
void ShowWords(int place, const std::string& text);
void ShowDialogue(int stage, int current, const std::string& choices, const int* cells);
void PointerPlace(int row, int column, int zone);
// The live zones of this episode as `count` triples of zone, row and column.
void LiveZones(int episode, int count, const int* triples);
// What the game waits for now, as the page's buttons offer it (web_host.h's GameWait bits).
void GameWait(int bits);
// The picture to keep beside a slot's saved game, in the save folder as `name`: width x height
// RGBA pixels.
void KeepSlotPicture(const std::string& name, const std::uint8_t* rgba, int width, int height);
// What became of a save (kind 0) or a load (kind 1, of a game of `episode`) in `slot`: made, or
// not (a save the save folder refused, a load of a slot that held no saved game).
void SlotOutcome(int kind, int slot, bool made, int episode);

}  // namespace browser
}  // namespace pp::web
