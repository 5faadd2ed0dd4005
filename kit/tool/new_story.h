#pragma once
// panelplay-kit new: a small story to start from, every part an author needs shown once: two
// episodes, two persons, a talk that ends with a goodbye choice, an object, a corner whose
// buttons are where the zones are, the common texts, colour files that read on every adapter,
// and a test. docs/first-story.md builds the same story step by step.
#include <filesystem>
#include <ostream>

namespace pp::kit::tool {

// Writes the story into dir, which must not exist or be empty; messages to err. 0 when written,
// 1 when dir holds something or a file cannot be written (what was written is taken back).
int NewStory(const std::filesystem::path& dir, std::ostream& err);

}  // namespace pp::kit::tool
