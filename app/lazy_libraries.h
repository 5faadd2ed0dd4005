#pragma once
// The libraries the desktop opens on demand (library_on_demand.h), for the callers that can go
// on without one: each is opened by its first call, or by a caller that asks first.
#include "desktop/library_on_demand.h"

namespace pp::app {

// SDL2_ttf, for the scroll-back's font.
inline constinit LibraryOnDemand ttf_library("libSDL2_ttf-2.0.so.0");
// speech-dispatcher's client, for reading aloud.
inline constinit LibraryOnDemand speech_library("libspeechd.so.2");

}  // namespace pp::app
