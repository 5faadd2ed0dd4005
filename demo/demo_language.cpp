/*
 * Builds one file set for a language by laying a translation's texts over the demo's own files.
 */
#include <string>

#include "demo/demo_files.h"

namespace pp::demo {

std::shared_ptr<const platform::MemoryFiles> DemoFilesIn(std::string_view language) {
  const auto translations = DemoTranslations();
  auto found = translations.find(std::string(language));
  // "fr-FR" and "fr_FR" fall back to "fr".
  if (found == translations.end()) {
    found = translations.find(std::string(language.substr(0, language.find_first_of("-_"))));
  }
  if (found == translations.end()) return nullptr;
  // Copied because DemoFiles() returns const files; names the translation lacks keep the demo's
  // bytes.
  auto files = std::make_shared<platform::MemoryFiles>(*DemoFiles());
  for (const auto& [name, bytes] : *found->second) (*files)[name] = bytes;
  return files;
}

}  // namespace pp::demo
