#pragma once
// Whole-file reads and writes on the host's file system, for the kit's tools and tests.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "kit/result.h"

namespace pp::kit {

Result<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path);
// The same, the file named `shown` in the message ("episode0/texts.txt: no such file").
Result<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                const std::string& shown);
// Writes path, replacing a file of that name (for a file the user named, like graph -o).
Status WriteFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
// Creates path, which must not exist: whatever has that name (a link, a FIFO, a file) is refused
// and never followed. A failure gives the reason (a full disk, a file-size quota).
Status CreateFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
// Flushes a folder's entries to the disk, so that files created or renamed in it last; with
// whole_disk, everything written to the file system the folder is on (one call for a folder of
// many new files costs far less than a flush of each).
Status SyncFolder(const std::filesystem::path& folder, bool whole_disk = false);

}  // namespace pp::kit
