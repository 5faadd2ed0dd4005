// speech-dispatcher's client functions the desktop calls, opening the library at the first: it
// and GLib are mapped only when reading aloud is asked for.
#include <libspeechd.h>

#include "app/lazy_libraries.h"

using pp::app::speech_library;

extern "C" {

SPDConnection* spd_open2(const char* client_name, const char* connection_name,
                         const char* user_name, SPDConnectionMode mode,
                         const SPDConnectionAddress* address, int autospawn, char** error_result) {
  return PP_ON_DEMAND(speech_library, spd_open2)(client_name, connection_name, user_name, mode,
                                                 address, autospawn, error_result);
}

void spd_close(SPDConnection* connection) {
  PP_ON_DEMAND(speech_library, spd_close)(connection);
}

int spd_say(SPDConnection* connection, SPDPriority priority, const char* text) {
  return PP_ON_DEMAND(speech_library, spd_say)(connection, priority, text);
}

int spd_cancel(SPDConnection* connection) {
  return PP_ON_DEMAND(speech_library, spd_cancel)(connection);
}

int spd_set_voice_rate(SPDConnection* connection, signed int rate) {
  return PP_ON_DEMAND(speech_library, spd_set_voice_rate)(connection, rate);
}

int spd_set_synthesis_voice(SPDConnection* connection, const char* voice_name) {
  return PP_ON_DEMAND(speech_library, spd_set_synthesis_voice)(connection, voice_name);
}

}  // extern "C"
