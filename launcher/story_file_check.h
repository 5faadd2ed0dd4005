#pragma once
// What the engine needs of each story file's bytes, checked before play: a file the engine would
// read short (an empty text file, a bank cut inside its index, a world file that unpacks to less
// than its tables) plays on with blank texts or stale pictures instead of stopping, so the
// launcher names it. Bytes past what the engine reads are never a fault; period stories carry
// them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folder.h"

namespace pp::launcher {

// How many bytes of the file of this name (as the program opens it) the engine reads at most:
// the check reads no more. 0 for a name that is no story file.
std::size_t StoryFileReadBytes(std::string_view name);

// What is wrong with the first bytes of the file `name` ("empty, shorter than its 5-byte
// header"), or empty when the engine finds in them all that it reads. `bytes` holds the file's
// first StoryFileReadBytes(name) bytes, or all of a shorter file.
std::string StoryFileFault(std::string_view name, std::span<const std::uint8_t> bytes);

// The first `limit` bytes of the open file (all of a shorter one), or nullopt when a read fails.
std::optional<std::vector<std::uint8_t>> ReadStart(platform::FolderFile& file, std::size_t limit);

}  // namespace pp::launcher
