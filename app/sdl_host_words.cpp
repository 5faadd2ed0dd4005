// The desktop host's handling of the program's words: the transcript, reading aloud and the
// scroll-back.
#include "app/sdl_host.h"
#include "app/speech_dispatcher.h"
#include "platform/program_exit.h"

namespace pp::app {
namespace {

constexpr int kWheelLines = 3;

}  // namespace

// The transcript and the narrator get each text unfiltered. Only the scroll-back leaves some out,
// by the text's place.
void SdlHost::ShowWords(const host::StoryText& text) {
  if (transcript_) transcript_->Words(text);
  narrator_.Words(text);
  // The engine's own title lines are drawn under the story's title picture, which covers them at
  // once: the scroll-back keeps the texts the player saw.
  if (text.place != platform::TextPlace::kTitle) scrollback_.Add(host::TranscriptBlock(text));
}

void SdlHost::ShowDialogue(const host::StoryDialogue& dialogue) {
  if (transcript_) transcript_->Dialogue(dialogue);
  narrator_.Dialogue(dialogue);
  // TranscriptBlock may give nothing for a dialogue, and then the scroll-back gets no entry.
  if (const auto block = host::TranscriptBlock(dialogue)) scrollback_.Add(*block);
}

void SdlHost::PointerMoved(const platform::PointerPlace& place) {
  narrator_.Pointer(place);
}

// Makes at most one attempt in the host's lifetime. speech_tried_ is set before the attempt, so
// after a failure later calls return false at once and the log line appears a single time. Success
// does not start the reading: that is narrator_.SetEnabled, which ToggleSpeech calls.
bool SdlHost::StartSpeech() {
  if (speech_) return true;
  if (speech_tried_) return false;
  speech_tried_ = true;
  std::string error;
  speech_ =
      OpenSpeechDispatcher({options_.settings.speech_rate, options_.settings.speech_voice}, &error);
  if (!speech_) {
    log_ << "panelplay: no speech (" << error
         << "); playing on without reading aloud. To have the texts read, install "
            "speech-dispatcher (apt install speech-dispatcher) and start the game again\n";
    return false;
  }
  // The narrator gets a bare pointer while speech_ keeps ownership, so the sink must not be
  // replaced while the narrator can still use it.
  narrator_.SetSink(speech_.get());
  return true;
}

void SdlHost::ToggleSpeech() {
  if (narrator_.enabled()) {
    // The sink stays connected, so switching on again finds speech_ set and opens nothing.
    narrator_.SetEnabled(false);
    SetTitle("reading aloud off");
    return;
  }
  if (!StartSpeech()) {
    SetTitle("no speech-dispatcher: nothing can be read aloud (install speech-dispatcher)");
    return;
  }
  narrator_.SetEnabled(true);
  // Stop comes before Say, since the other way round it could cut off the announcement itself.
  speech_->Stop();
  speech_->Say("reading aloud");
  SetTitle("reading aloud on");
}

// A nested event loop that runs while scrollback_open_ is set, so the caller sets the flag first.
// Events taken here do not reach SdlKeyboard.
void SdlHost::RunScrollback() {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  std::string error;
  if (!scrollback_view_.Prepare(h, &error)) {
    log_ << "panelplay: no scroll-back: " << error << "\n";
    SetTitle("no scroll-back: no font");
    scrollback_open_ = false;
    return;
  }
  scrollback_.Open(static_cast<std::size_t>(scrollback_view_.PageLines(h)),
                   static_cast<std::size_t>(scrollback_view_.LineColumns(w)));
  SetTitle("last texts: arrows or wheel scroll, Esc closes");
  Render(true);
  while (scrollback_open_) {
    SDL_Event event;
    if (SDL_WaitEvent(&event) == 0) break;
    // Read anew for each event, because a resize changes the page length.
    const int page = static_cast<int>(scrollback_.page());
    switch (event.type) {
      case SDL_QUIT:
        // Closing the window ends the program as its confirmed quit does.
        if (play_.on_close) play_.on_close();
        // This case has no break: it relies on Terminate not returning, or control would run into
        // the wheel case.
        platform::Terminate(0);
      case SDL_MOUSEWHEEL:
        // SDL counts a wheel turn away from the user as positive, so one notch up gives
        // Scroll(-3), towards older texts.
        scrollback_.Scroll(-event.wheel.y * kWheelLines);
        break;
      case SDL_MOUSEBUTTONDOWN:
        // Any click closes it; its release is not the game's either.
        scrollback_open_ = false;
        swallow_prompt_click_ = true;
        break;
      case SDL_KEYDOWN:
        switch (event.key.keysym.sym) {
          case SDLK_ESCAPE:
            scrollback_open_ = false;
            break;
          case SDLK_l:
            // Ctrl+L, which opens the scroll-back, closes it too; a plain L does nothing.
            if ((event.key.keysym.mod & KMOD_CTRL) != 0) scrollback_open_ = false;
            break;
          case SDLK_UP:
          case SDLK_KP_8:
            scrollback_.Scroll(-1);
            break;
          case SDLK_DOWN:
          case SDLK_KP_2:
            scrollback_.Scroll(1);
            break;
          case SDLK_PAGEUP:
          case SDLK_KP_9:
            scrollback_.Scroll(-page);
            break;
          case SDLK_PAGEDOWN:
          case SDLK_KP_3:
            scrollback_.Scroll(page);
            break;
          case SDLK_HOME:
          case SDLK_KP_7:
            scrollback_.ScrollToStart();
            break;
          case SDLK_END:
          case SDLK_KP_1:
            scrollback_.ScrollToEnd();
            break;
          default:
            break;
        }
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
            SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 &&
            scrollback_view_.Prepare(h, &error)) {
          const std::size_t first = scrollback_.first();
          scrollback_.Open(static_cast<std::size_t>(scrollback_view_.PageLines(h)),
                           static_cast<std::size_t>(scrollback_view_.LineColumns(w)));
          // Opening again may move the view, so this scrolls back to the old first line: from 90
          // to 40 is Scroll(-50). Both are cast before subtracting, as the unsigned difference
          // would wrap.
          scrollback_.Scroll(static_cast<int>(first) - static_cast<int>(scrollback_.first()));
        }
        break;
      default:
        // Goes straight to the next wait, so that events such as mouse motion cause no redraw.
        continue;
    }
    Render(true);
  }
  SetTitle("");
  // The keys held when it opened are not typed into the game.
  pump_due_ = true;
  Render(true);
}

}  // namespace pp::app
