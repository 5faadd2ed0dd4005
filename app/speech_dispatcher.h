#pragma once
// The desktop's speech service: speech-dispatcher, through its client library.
#include <memory>
#include <string>

#include "host/speech.h"

namespace pp::app {

struct SpeechSettings {
  int rate = 0;       // -100 to 100
  std::string voice;  // a synthesis voice name; empty for the default
};

// Connects to speech-dispatcher (starting it where it is installed but not running); nullptr
// with the reason in *error when it cannot be reached.
std::unique_ptr<host::SpeechSink> OpenSpeechDispatcher(const SpeechSettings& settings,
                                                       std::string* error);

}  // namespace pp::app
