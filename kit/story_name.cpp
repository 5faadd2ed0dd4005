/*
 * Tests a name against the rules in turn, giving the first one broken, and accepts a name file's
 * content only when it passes the same test.
 */
#include "kit/story_name.h"

#include "command_line/printable.h"
#include "format/file_names.h"

namespace pp::kit {

std::string StoryNameFault(std::string_view name) {
  if (name.empty()) return "a story's name is not empty";
  if (name.size() > kMaxStoryNameBytes) {
    return "a story's name takes at most " + std::to_string(kMaxStoryNameBytes) + " bytes, not " +
           std::to_string(name.size());
  }
  // Printable leaves printable text as it is, and only that.
  if (Printable(name) != name) return "a story's name is printable text on one line";
  // front() and back() need a non-empty string, which the first test ensures.
  if (name.front() == ' ' || name.back() == ' ') return "a story's name has no space at its ends";
  return {};
}

std::optional<std::string> StoryNameOf(std::string_view file) {
  // Only one newline is dropped; whatever else follows the name is judged as part of it.
  if (!file.empty() && file.back() == '\n') file.remove_suffix(1);
  if (!StoryNameFault(file).empty()) return std::nullopt;
  return std::string(file);
}

}  // namespace pp::kit
