#pragma once
// The desktop's settings: the config file's, with those the command line gives over them.
#include <ostream>

#include "launcher/options.h"
#include "launcher/settings.h"

namespace pp::launcher {

// Reads the config file of `dirs`, its messages to `log`, and puts the options over it.
Settings MergedSettings(const Options& options, const XdgDirs& dirs, std::ostream& log);

}  // namespace pp::launcher
