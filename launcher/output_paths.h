#pragma once
// The folders and files the launcher is told to write to, looked at before the game starts, so
// that a run is refused at once, with the reason, rather than failing after it has played.
#include <filesystem>
#include <string>

namespace pp::launcher {

// Makes the folder `dir` and any folder above it; false with *error set ("cannot make the
// folder X: ...") when it cannot be made or is no folder. A link to nowhere is named as one, not
// as a name that exists already.
bool MakeFolder(const std::filesystem::path& dir, std::string* error);

// Whether a file can be written at `path` at the end of the run (`what` names it in messages,
// e.g. "the recording"): its folder exists and may be written into, and the name is not a
// folder. False with *error set otherwise.
bool CanWriteFile(const std::filesystem::path& path, const std::string& what, std::string* error);

}  // namespace pp::launcher
