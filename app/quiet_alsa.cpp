#include "app/quiet_alsa.h"

#include <dlfcn.h>

namespace pp::app {
namespace {

// alsa/error.h's handler and setter, declared here: the library is opened only if installed,
// and its headers need not be.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

extern "C" void SayNothing(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsa() {
  // The same library SDL opens for ALSA, by the same name: the handler is the one it meets. It
  // stays open, as SDL's own handle would keep it.
  void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return;
  auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
  if (set != nullptr) set(&SayNothing);
}

}  // namespace pp::app
