/*
 * Opens a connection to speech-dispatcher, applies the rate and voice, and wraps it in a sink that
 * passes on speech and cancel requests. The client library is opened before any spd_ call is made,
 * and a failure at either step returns no sink.
 */
#include "app/speech_dispatcher.h"

#include <libspeechd.h>

#include <cstdlib>

#include "app/lazy_libraries.h"
#include "words/translate.h"

namespace pp::app {
namespace {

class SpeechDispatcherSink final : public host::SpeechSink {
 public:
  explicit SpeechDispatcherSink(SPDConnection* connection) : connection_(connection) {}
  ~SpeechDispatcherSink() override { spd_close(connection_); }
  SpeechDispatcherSink(const SpeechDispatcherSink&) = delete;
  SpeechDispatcherSink& operator=(const SpeechDispatcherSink&) = delete;

  // Texts are queued behind one another; Stop cancels the one being said and the queue.
  void Say(const std::string& text) override { spd_say(connection_, SPD_TEXT, text.c_str()); }
  void Stop() override { spd_cancel(connection_); }

 private:
  // Owned: the destructor closes it, and copying is deleted so it is closed only once.
  SPDConnection* connection_;
};

}  // namespace

std::unique_ptr<host::SpeechSink> OpenSpeechDispatcher(const SpeechSettings& settings,
                                                       std::string* error) {
  if (!speech_library.Open(error)) return nullptr;
  char* reason = nullptr;
  SPDConnection* connection =
      spd_open2("panelplay", "story", nullptr, SPD_MODE_THREADED, nullptr, 1, &reason);
  if (connection == nullptr) {
    *error = reason != nullptr ? std::string(reason) : Tr("speech-dispatcher cannot be reached");
    // The message is the caller's to free, and is copied into *error first; freeing a null reason
    // does nothing.
    std::free(reason);
    return nullptr;
  }
  // Set on the connection before the sink exists, so they apply from the first text said.
  spd_set_voice_rate(connection, settings.rate);
  if (!settings.voice.empty()) spd_set_synthesis_voice(connection, settings.voice.c_str());
  return std::make_unique<SpeechDispatcherSink>(connection);
}

}  // namespace pp::app
