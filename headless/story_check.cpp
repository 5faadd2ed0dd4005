/*
 * Finds which of the files needed at the start are absent by opening each one through the
 * program's own file layer.
 */
#include "headless/story_check.h"

#include "platform/clock.h"
#include "platform/dos_files.h"

namespace pp::headless {

std::vector<std::string> MissingStartFiles(const std::filesystem::path& data_dir, char adapter) {
  // The program's own lookup decides, so names differing only in case count as present.
  platform::Clock clock;
  platform::DosFiles files(clock, data_dir, std::filesystem::path());
  std::vector<std::string> missing;
  // The adapter's character is by itself a whole file name.
  const std::string names[] = {"pretext.bin", std::string(1, adapter),
                               "garde0.bin",  "prese0.bin",
                               "texte0.bin",  "image0.bin",
                               "music0.bin",  "str0.dat"};
  for (const std::string& name : names) {
    const platform::DosResult opened = files.Open(name, platform::DosAccess::kRead);
    if (opened.ok()) {
      // Closed at once, so that the loop holds no more than one file open.
      files.Close(opened.value);
    } else {
      missing.push_back(name);
    }
  }
  return missing;
}

}  // namespace pp::headless
