#pragma once
// Writing a folder whole or not at all: the files go to a fresh folder beside it, which then takes
// its place, so a build that fails part-way leaves the folder as it was.
#include <filesystem>
#include <functional>

#include "kit/result.h"

namespace pp::kit {

// Calls write with an empty folder beside `folder` and, when it succeeds, puts that folder in
// place of `folder` (made if it did not exist). On failure nothing of it is left.
Status WriteFolderWhole(const std::filesystem::path& folder,
                        const std::function<Status(const std::filesystem::path&)>& write);

}  // namespace pp::kit
