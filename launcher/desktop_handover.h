#pragma once
// panelplay itself links no desktop libraries, so that a headless run starts in a few
// milliseconds; a window is opened by panelplay-desktop, the same launcher with the desktop
// front end, which panelplay becomes by exec with the same arguments.
#include <filesystem>
#include <optional>

namespace pp::launcher {

// Where the desktop program is for a panelplay at `self`: beside it (a build tree), else where
// an installation puts it; nullopt when neither holds one.
std::optional<std::filesystem::path> FindDesktopProgram(const std::filesystem::path& self);

// Becomes the desktop program with these arguments; returns only when there is none to become
// (or the exec failed), having said why on standard error.
void HandOverToDesktop(char** argv);

}  // namespace pp::launcher
