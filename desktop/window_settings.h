#pragma once
// The launcher's settings as the desktop front end shows and changes them (the menu's options,
// the window's size and filter), under the front end's own names.
#include "launcher/settings.h"

namespace pp::app {

using launcher::Filter;
using launcher::MonoTint;
using launcher::Renderer;
using launcher::Settings;

}  // namespace pp::app
