#pragma once
// The folders the kit writes (a build's data, an unpack's sources) never take the place of
// anything it did not write: the output goes only where nothing is, into an empty folder, or over
// the kit's own earlier output, which a marker file in it lists entry by entry; never over the
// story's own folder, nor one inside it or around it.
#include <filesystem>
#include <functional>

#include "kit/result.h"

namespace pp::kit {

inline constexpr const char* kOutputMarkerName = ".panelplay-kit";

// Whether `out` may be written from the story in `story`; otherwise what is there and what to do.
Status CheckOutputFolder(const std::filesystem::path& out, const std::filesystem::path& story);

// Writes `out` whole from the story in `story`: checks it, puts back or removes what killed
// builds of it left, calls write with a fresh folder (which holds the marker from the start) and
// swaps it in with its marker naming the story and every entry written.
Status WriteOutputFolder(const std::filesystem::path& out, const std::filesystem::path& story,
                         const std::function<Status(const std::filesystem::path&)>& write);

// For a command that writes its files into `out` one by one (preview --all): checks `out` as
// CheckOutputFolder does and makes it; MarkOutputFolder then lists what it holds, so that the
// next run may write there again.
Status MakeOutputFolder(const std::filesystem::path& out, const std::filesystem::path& story);
Status MarkOutputFolder(const std::filesystem::path& out, const std::filesystem::path& story);

}  // namespace pp::kit
