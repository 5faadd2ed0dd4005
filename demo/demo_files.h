#pragma once
// The demo story's data files, built from demo/story by panelplay-kit and compiled in.
#include <memory>

#include "platform/dos_files.h"

namespace pp::demo {

// File name to contents, made once per call; the machine's read-only data folder.
std::shared_ptr<const platform::MemoryFiles> DemoFiles();

}  // namespace pp::demo
