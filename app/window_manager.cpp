/*
 * Asks the X server whether the root window carries the property that an EWMH window manager sets
 * there. Xlib's functions are looked up at run time, and the query uses a short-lived display
 * connection of its own. Whatever prevents the question from being answered counts as a running
 * window manager.
 */
#include "app/window_manager.h"

#include <dlfcn.h>

#include <cstring>

namespace pp::app {
namespace {

// Xlib's calls, from the library SDL's X11 driver has loaded; no headers of it are needed.
using Display = void;
using Window = unsigned long;
using Atom = unsigned long;
using OpenDisplay = Display* (*)(const char*);
using CloseDisplay = int (*)(Display*);
using RootOf = Window (*)(Display*);
using InternAtom = Atom (*)(Display*, const char*, int);
using GetWindowProperty = int (*)(Display*, Window, Atom, long, long, int, Atom, Atom*, int*,
                                  unsigned long*, unsigned long*, unsigned char**);
using Free = int (*)(void*);
constexpr Atom kAnyPropertyType = 0;
constexpr int kSuccess = 0;

}  // namespace

bool WindowManagerRuns(const char* video_driver) {
  if (video_driver == nullptr || std::strcmp(video_driver, "x11") != 0) return true;
  // RTLD_NOLOAD yields a handle only if the library is already in the process. It still adds a
  // reference, which the dlclose at the end gives back.
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (x11 == nullptr) return true;
  const auto open = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
  const auto close = reinterpret_cast<CloseDisplay>(dlsym(x11, "XCloseDisplay"));
  const auto root_of = reinterpret_cast<RootOf>(dlsym(x11, "XDefaultRootWindow"));
  const auto intern = reinterpret_cast<InternAtom>(dlsym(x11, "XInternAtom"));
  const auto get = reinterpret_cast<GetWindowProperty>(dlsym(x11, "XGetWindowProperty"));
  const auto free = reinterpret_cast<Free>(dlsym(x11, "XFree"));
  bool runs = true;
  if (open != nullptr && close != nullptr && root_of != nullptr && intern != nullptr &&
      get != nullptr && free != nullptr) {
    if (Display* display = open(nullptr)) {
      // The 0 has the atom created if it does not exist yet, so the query below always gets a
      // valid atom.
      const Atom check = intern(display, "_NET_SUPPORTING_WM_CHECK", 0);
      Atom type = 0;
      int format = 0;
      unsigned long items = 0;
      unsigned long after = 0;
      unsigned char* data = nullptr;
      if (get(display, root_of(display), check, 0, 1, 0, kAnyPropertyType, &type, &format, &items,
              &after, &data) == kSuccess) {
        // A missing property is still a successful call, with no items; that is the one case that
        // turns the answer to false.
        runs = items > 0;
      }
      if (data != nullptr) free(data);
      close(display);
    }
  }
  dlclose(x11);
  return runs;
}

}  // namespace pp::app
