#pragma once
// Saves made before each story had a save folder of its own: they lay in a folder named after
// the story's data folder. The first start of the story with its own folder moves them there,
// once, file by file, never over a file already there.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace pp::launcher {

// The names of the files a game writes into its save folder: the slots, their pictures and the
// checkpoint file.
std::vector<std::string> SaveFileNames();

// Moves every save file of `from` that `to` lacks into `to` (a folder that exists); one that `to`
// has already stays where it is. One line per file left behind or that could not be moved; the
// count of those moved in *moved.
std::vector<std::string> MoveOldSaves(const std::filesystem::path& from,
                                      const std::filesystem::path& to, int* moved);

// Before a game on the story's own save folder `save_dir` (made here): the saves of `old_dir`,
// the folder the story's saves went into before, moved in. Says on `log` which folder the saves
// of `story` go into, and what was moved or left. False, after a message, when the folder cannot
// be made.
bool PrepareOwnSaveFolder(const std::filesystem::path& save_dir,
                          const std::filesystem::path& old_dir, const std::string& story,
                          std::ostream& log);

}  // namespace pp::launcher
