#pragma once
// A story's name (story.toml's `name`), as the kit writes it beside the data files (name.txt)
// and the front ends read it back: the one line of the file, printable UTF-8, at most
// kMaxStoryNameBytes bytes, no space at either end.
#include <optional>
#include <string>
#include <string_view>

namespace pp::kit {

// Why `name` cannot be a story's name, or empty when it can.
std::string StoryNameFault(std::string_view name);

// The name a name file holds, with or without its newline; nullopt for anything else (another
// program's name.txt is no name).
std::optional<std::string> StoryNameOf(std::string_view file);

}  // namespace pp::kit
