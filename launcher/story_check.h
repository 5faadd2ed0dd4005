#pragma once
// What the launcher checks before it starts a game: the files the first episode needs. A story
// that lacks one would stop at the disk-error prompt for ever, so the launcher names them instead.
#include <filesystem>
#include <string>
#include <vector>

namespace pp::launcher {

// The names, as the program opens them, of the files the first episode needs on the adapter
// with this letter (E, C, A, T or H).
std::vector<std::string> StartFiles(char adapter);

// Those of them missing from the data folder.
std::vector<std::string> MissingStartFiles(const std::filesystem::path& data_dir, char adapter);

// Those of them missing from a folder known by its files' names (inside a zip or an image),
// matched as DOS matches them: plain 8.3 names, whatever their case.
std::vector<std::string> MissingStartFiles(const std::vector<std::string>& names, char adapter);

}  // namespace pp::launcher
