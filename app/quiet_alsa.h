#pragma once
// ALSA's library prints its own lines on standard error when it finds no sound card (a line per
// configuration it tries); the window says once that there is no sound instead.
namespace pp::app {

// Gives ALSA's library, if it is installed, a handler that prints nothing. Its messages are the
// library's own diagnostics; SDL's error, which the window reports, is not one of them.
void QuietAlsa();

}  // namespace pp::app
