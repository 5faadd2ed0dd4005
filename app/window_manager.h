#pragma once
// Whether a window manager looks after the window: without one (a bare X server, a kiosk), SDL's
// fullscreen changes the renderer's size but not the window's, which then shows a corner of the
// picture; the window is made as large as the screen itself instead.
namespace pp::app {

// False only on X11 with no EWMH window manager running (none has put its check window on the
// root); true elsewhere, where the display server sees to fullscreen.
bool WindowManagerRuns(const char* video_driver);

}  // namespace pp::app
