/*
 * Carries the program's calls across to JavaScript: thin C++ wrappers turn strings, bools and
 * areas into numbers and pointers, and EM_JS functions read them back out of the WebAssembly heap
 * and hand them to `Module.page`. Pointers arrive as byte offsets into that heap, so each
 * typed-array view scales them to its element size. The clock and the plain sleep use Emscripten's
 * own functions instead. Both sleeps suspend the C++ stack, during which the page's handlers may
 * call back into the program.
 */
#include "web/browser.h"

#include <emscripten.h>

namespace pp::web::browser {
namespace {

EM_JS(void, JsAttachHost, (void* host), { Module.page.attachHost(host); });
// `subarray` makes a view of the program's memory, not a copy, so the pixels hold only while the
// caller's buffer is unchanged. A 2 x 1 image spans 8 bytes.
EM_JS(void, JsPresentRgba,
      (const void* rgba, int width, int height, int x, int y, int w, int h, double machine_ms), {
        Module.page.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height,
                            {x : x, y : y, w : w, h : h}, machine_ms);
      });
// HEAP16 is indexed in 16-bit units: byte address 4096 becomes index 2048, and `count` is in
// samples, not bytes.
EM_JS(void, JsPlaySamples, (const void* samples, int count),
      { Module.page.playSamples(HEAP16.subarray(samples >> 1, (samples >> 1) + count)); });
// One timer, which an input handler clears when it wakes the program early. (Written for the
// JavaScript parser of Debian's emscripten, which knows no async arrow functions.)
EM_JS(int, JsSleepUntilInput, (int ms), {
  return Asyncify.handleSleep(function(wakeUp) {
    var page = Module.page;
    var timer = setTimeout(
        function() {
          // Clearing the hook before resuming keeps later input from waking a sleep that has
          // already ended.
          page.wake = null;
          wakeUp(0);
        },
        ms);
    // Cancelling the timer keeps `wakeUp` to one call per sleep; its argument becomes the C++
    // return value, 1 for input and 0 for time run out.
    page.wake = function() {
      clearTimeout(timer);
      page.wake = null;
      wakeUp(1);
    };
  });
});
EM_JS(void, JsSyncSaves, (), { Module.page.syncSaves(); });
EM_JS(void, JsProgramEnded, (int status), { Module.page.programEnded(status); });
// The page may leave any of these out (a page without words.js).
EM_JS(void, JsShowWords, (int place, const char* text), {
  if (Module.page.showWords) Module.page.showWords(place, UTF8ToString(text));
});
// Character 31 must match kChoiceSeparator. An empty `choices` splits into one empty string, not
// an empty list. The six cell numbers are copied into a plain array.
EM_JS(void, JsShowDialogue, (int stage, int current, const char* choices, const int* cells), {
  if (!Module.page.showDialogue) return;
  Module.page.showDialogue(stage, current, UTF8ToString(choices).split(String.fromCharCode(31)),
                           Array.from(HEAP32.subarray(cells >> 2, (cells >> 2) + 6)));
});
EM_JS(void, JsLiveZones, (int episode, int count, const int* triples), {
  if (!Module.page.liveZones) return;
  const values = HEAP32.subarray(triples >> 2, (triples >> 2) + 3 * count);
  const zones = [];
  for (let i = 0; i < count; i++) {
    zones.push({zone : values[3 * i], row : values[3 * i + 1], column : values[3 * i + 2]});
  }
  Module.page.liveZones(zones, episode);
});
EM_JS(void, JsGameWait, (int bits), {
  if (Module.page.gameWait) Module.page.gameWait(bits);
});
// `slice` copies the pixels, so the page may keep them after the caller reuses its buffer.
EM_JS(void, JsKeepSlotPicture, (const char* name, const void* rgba, int width, int height), {
  if (!Module.page.keepSlotPicture) return;
  Module.page.keepSlotPicture(UTF8ToString(name), HEAPU8.slice(rgba, rgba + width * height * 4),
                              width, height);
});
EM_JS(void, JsSlotOutcome, (int kind, int slot, int made, int episode), {
  if (Module.page.slotOutcome) Module.page.slotOutcome(kind, slot, made != 0, episode);
});
EM_JS(void, JsPointerPlace, (int row, int column, int zone), {
  if (Module.page.pointerPlace) Module.page.pointerPlace(row, column, zone);
});

}  // namespace

double NowMs() {
  return emscripten_get_now();
}

void Sleep(int ms) {
  // Without the clamp, -1 would turn into a huge unsigned wait.
  emscripten_sleep(static_cast<unsigned>(ms < 0 ? 0 : ms));
}

bool SleepUntilInput(int ms) {
  return JsSleepUntilInput(ms < 0 ? 0 : ms) != 0;
}

void AttachHost(WebHost* host) {
  JsAttachHost(host);
}

void PresentRgba(const std::uint8_t* rgba, int width, int height, const host::Area& area,
                 double machine_ms) {
  JsPresentRgba(rgba, width, height, area.x, area.y, area.w, area.h, machine_ms);
}

void PlaySamples(const std::int16_t* samples, std::size_t count) {
  JsPlaySamples(samples, static_cast<int>(count));
}

void SyncSaves() {
  JsSyncSaves();
}

void ProgramEnded(int status) {
  JsProgramEnded(status);
}

void ShowWords(int place, const std::string& text) {
  JsShowWords(place, text.c_str());
}

void ShowDialogue(int stage, int current, const std::string& choices, const int* cells) {
  JsShowDialogue(stage, current, choices.c_str(), cells);
}

void PointerPlace(int row, int column, int zone) {
  JsPointerPlace(row, column, zone);
}

void LiveZones(int episode, int count, const int* triples) {
  JsLiveZones(episode, count, triples);
}

void GameWait(int bits) {
  JsGameWait(bits);
}

void KeepSlotPicture(const std::string& name, const std::uint8_t* rgba, int width, int height) {
  JsKeepSlotPicture(name.c_str(), rgba, width, height);
}

void SlotOutcome(int kind, int slot, bool made, int episode) {
  JsSlotOutcome(kind, slot, made ? 1 : 0, episode);
}

}  // namespace pp::web::browser
