#pragma once
// Writing a folder whole or not at all: the files go to a fresh folder beside it, which then takes
// its place, so a build that fails part-way leaves the folder as it was.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kit/result.h"

namespace pp::kit {

// Calls write with an empty folder beside `folder` and, when it succeeds, flushes it to the disk
// and puts it in place of `folder` (made if it did not exist). The old folder, once set aside, is
// asked of `replaceable` before it is removed, so that nothing put into it since it was checked is
// lost: when that fails it goes back. On failure nothing of the fresh folder is left. Folders are
// removed by RemoveFolder with `last`.
Status WriteFolderWhole(const std::filesystem::path& folder,
                        const std::function<Status(const std::filesystem::path&)>& write,
                        const std::function<Status(const std::filesystem::path&)>& replaceable,
                        const std::string& last);

// Gives folder `from` the name `to` only while nothing has that name: a folder made there in the
// meantime, even an empty one, is never replaced. On a file system without such a rename, the
// name is looked at just before.
Status MoveFolderNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes a folder and all in it, its entry named `last` (a marker that tells it for what it is)
// after every other, so that a kill while removing leaves it still marked.
void RemoveFolder(const std::filesystem::path& folder, const std::string& last);

// What a WriteFolderWhole for `folder` that was killed part-way left beside it: its fresh folder
// (old false) and the old folder it had set aside (old true), named with the id of a process
// that is gone.
struct LeftBehind {
  std::filesystem::path path;
  bool old = false;
};
std::vector<LeftBehind> LeftBehindFolders(const std::filesystem::path& folder);

}  // namespace pp::kit
