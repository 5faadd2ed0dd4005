/*
 * Runs a story through compiler, checker and translations, and decides whether the result may be
 * used. A compile failure ends it at once; otherwise the findings of story and translations are
 * gathered in one list, logged, and then weighed against strict and allow_errors. The returned
 * story carries that list.
 */
#include "kit/story_build.h"

#include <algorithm>
#include <system_error>

#include "kit/story_translation.h"

namespace pp::kit {
namespace {

std::string Count(std::size_t n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

std::string FindingCount(const std::vector<Finding>& findings) {
  const auto errors = static_cast<std::size_t>(
      std::count_if(findings.begin(), findings.end(), [](const Finding& f) { return f.error; }));
  return Count(errors, "error") + ", " + Count(findings.size() - errors, "warning");
}

Result<CompiledStory> CompileAndCheck(const std::filesystem::path& source,
                                      const CompileOptions& options, bool strict, std::ostream& log,
                                      bool allow_errors) {
  auto compiled = CompileStory(source, options);
  if (!compiled) {
    const std::string& lines = compiled.error();
    log << lines << "\n";
    // The compiler's error text holds one diagnostic per line with no newline at its end, so two
    // newlines mean 3 errors.
    return Error{
        Count(static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n') + 1), "error")};
  }
  compiled->findings = CheckStory(compiled->story, compiled->names);
  compiled->translations = TranslateStory(source, *compiled);
  // Added before the loop below, so that translation findings are logged and can refuse the story
  // too.
  for (const Finding& f : TranslationFindings(compiled->translations)) {
    compiled->findings.push_back(f);
  }
  bool refused = false;
  for (const Finding& f : compiled->findings) {
    log << f.Line() << "\n";
    refused |= f.error || strict;
  }
  if (refused && !allow_errors) {
    const bool warnings = std::any_of(compiled->findings.begin(), compiled->findings.end(),
                                      [](const Finding& f) { return !f.error; });
    return Error{FindingCount(compiled->findings) + (strict && warnings ? " (--strict)" : "")};
  }
  return compiled;
}

}  // namespace pp::kit
