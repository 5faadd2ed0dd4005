#pragma once
// A story's sources compiled and checked, as `panelplay-kit build` and the player's
// `--data SOURCES` both do it: the compiler's errors and the checker's findings are printed as
// diagnostic lines, and errors (with strict, warnings too) refuse the story.
#include <filesystem>
#include <ostream>

#include "kit/result.h"
#include "kit/story_checker.h"
#include "kit/story_compiler.h"

namespace pp::kit {

// Compiles and checks, the story and each of its translations (po/LL.po); prints every diagnostic
// line to log. Fails with a summary ("2 errors, 1 warning") after printing them, unless
// allow_errors keeps the story of a compile that worked despite the checker's errors (its findings
// say how many).
Result<CompiledStory> CompileAndCheck(const std::filesystem::path& source,
                                      const CompileOptions& options, bool strict, std::ostream& log,
                                      bool allow_errors = false);

// "2 errors, 1 warning".
std::string FindingCount(const std::vector<Finding>& findings);

}  // namespace pp::kit
