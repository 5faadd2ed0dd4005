#pragma once
// A story's sources compiled and checked, as `panelplay-kit build` and the player's
// `--data SOURCES` both do it: the compiler's errors and the checker's findings are printed as
// diagnostic lines, and errors (with strict, warnings too) refuse the story.
#include <filesystem>
#include <ostream>

#include "kit/result.h"
#include "kit/story_compiler.h"

namespace pp::kit {

// Compiles and checks; prints every diagnostic line to log. Fails with a summary ("2 errors,
// 1 warning") after printing them.
Result<CompiledStory> CompileAndCheck(const std::filesystem::path& source,
                                      const CompileOptions& options, bool strict,
                                      std::ostream& log);

}  // namespace pp::kit
