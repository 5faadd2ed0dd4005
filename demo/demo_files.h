#pragma once
// The demo story's data files, built from demo/story by panelplay-kit and compiled in.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos_files.h"

namespace pp::demo {

// The demo story's own name, for the window's title; not a `name` in its story.toml, which would
// move its players' save folder.
inline constexpr std::string_view kDemoName = "The Tide Clock of Port Lune";

// File name to contents, made once per call; the machine's read-only data folder.
std::shared_ptr<const platform::MemoryFiles> DemoFiles();
// Language ("fr") to the text files of its translation, which stand in for the files of the
// same names in DemoFiles(); made once per call.
std::map<std::string, std::shared_ptr<const platform::MemoryFiles>> DemoTranslations();
// DemoFiles() with the translation into `language` ("fr", or "fr-FR" and "fr_FR" for it) in
// place of its texts, for a front end that hands the machine its files; nullptr when there is
// none.
std::shared_ptr<const platform::MemoryFiles> DemoFilesIn(std::string_view language);

}  // namespace pp::demo
