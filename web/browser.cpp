#include "web/browser.h"

#include <emscripten.h>

namespace pp::web::browser {
namespace {

EM_JS(void, JsAttachHost, (void* host), { Module.page.attachHost(host); });
EM_JS(void, JsPresentRgba, (const void* rgba, int width, int height),
      { Module.page.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });
EM_JS(void, JsPlaySamples, (const void* samples, int count),
      { Module.page.playSamples(HEAP16.subarray(samples >> 1, (samples >> 1) + count)); });
EM_JS(void, JsSyncSaves, (), { Module.page.syncSaves(); });
EM_JS(void, JsProgramEnded, (int status), { Module.page.programEnded(status); });

}  // namespace

double NowMs() {
  return emscripten_get_now();
}

void Sleep(int ms) {
  emscripten_sleep(static_cast<unsigned>(ms < 0 ? 0 : ms));
}

void AttachHost(WebHost* host) {
  JsAttachHost(host);
}

void PresentRgba(const std::uint8_t* rgba, int width, int height) {
  JsPresentRgba(rgba, width, height);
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

}  // namespace pp::web::browser
