#pragma once
// What --data names, looked into: a story data folder, a zip or a FAT12 floppy image (.img,
// .ima), holding the story's files at its top or in one of its folders. The launcher plays what
// this finds and says which folder it chose. Nothing is ever written into any of them.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "platform/folder.h"
#include "platform/memory_folder.h"

namespace pp::launcher {

// What a story may unpack to; more is refused, as a zip bomb would be. The largest data file
// of a period story is a few hundred KB, and a whole story fits on a few floppies.
inline constexpr std::uint64_t kMaxStoryFileBytes = std::uint64_t{16} << 20;
inline constexpr std::uint64_t kMaxStoryBytes = std::uint64_t{64} << 20;

// The kinds of thing --data may name, told apart by what it is and its name's extension. A
// folder with a story.toml holds the kit's sources, which the launcher builds
// (launcher/source_story).
enum class DataKind : std::uint8_t { kNone, kFolder, kZip, kFloppyImage, kSourceFolder };
DataKind DataKindOf(const std::filesystem::path& data);

struct StorySource {
  // The data folder on disk, when the story's files are a real folder.
  std::filesystem::path data_dir;
  // Otherwise what makes the data folder of each game: the files unpacked from the zip, or the
  // folder of the floppy image.
  std::function<std::unique_ptr<platform::Folder>()> data_folder;
  // The folder inside --data that holds the story, '/' between folders; empty for the top.
  std::string folder;
  // A zip's translations: language to the files of its folder LL/ beside the story's.
  std::map<std::string, std::shared_ptr<const platform::MemoryFiles>> translations;
};

// A new view of the story's data folder: the real folder, or the one the source makes.
std::unique_ptr<platform::Folder> OpenDataFolder(const StorySource& source);

// Finds the story in `data` for a start on the adapter with this letter: at its top, else in
// the shallowest folder (the first by name among equals) holding every file the first episode
// needs. False with *error when `data` is none of the three kinds, is damaged or unsafe (a name
// that climbs out, a zip bomb, a FAT loop), or holds no such folder (then *error names the
// files the nearest one lacks).
bool OpenStorySource(const std::filesystem::path& data, char adapter, StorySource* source,
                     std::string* error);

// The launcher's step before a game from --data: opens `data` as OpenStorySource does (with
// `check_start` false, a folder is taken as it stands), says on `log` which folder it chose
// inside, and refuses a save folder that is the data folder, where nothing could be saved.
// False, after a message on `log`, when the game cannot start.
bool ChooseStory(const std::filesystem::path& data, const std::filesystem::path& save_dir,
                 char adapter, bool check_start, StorySource* source, std::ostream& log);

}  // namespace pp::launcher
