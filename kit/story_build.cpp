/*
 * Runs the compiler and then the checker over a story, writes their messages to the log, and
 * returns either the compiled story or a one-line count of what went wrong. The checker needs
 * compiled tables, so compile errors end the run before it starts.
 */
#include "kit/story_build.h"

#include <algorithm>
#include <system_error>

#include "kit/story_checker.h"

namespace pp::kit {
namespace {

std::string Count(std::size_t n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

Result<CompiledStory> CompileAndCheck(const std::filesystem::path& source,
                                      const CompileOptions& options, bool strict,
                                      std::ostream& log) {
  auto compiled = CompileStory(source, options);
  if (!compiled) {
    const std::string& lines = compiled.error();
    log << lines << "\n";
    // Lines are the newlines plus one: three messages parted by two newlines give "3 errors".
    return Error{
        Count(static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n') + 1), "error")};
  }
  for (const std::string& note : compiled->notes) log << "note: " << note << "\n";
  std::size_t errors = 0;
  std::size_t warnings = 0;
  for (const Finding& f : CheckStory(compiled->story, compiled->names)) {
    log << f.Line() << "\n";
    ++(f.error ? errors : warnings);
  }
  if (errors > 0 || (strict && warnings > 0)) {
    return Error{Count(errors, "error") + ", " + Count(warnings, "warning") +
                 (strict && warnings > 0 ? " (--strict)" : "")};
  }
  return compiled;
}

}  // namespace pp::kit
