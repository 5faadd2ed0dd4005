#include "launcher/story_check.h"

#include <algorithm>
#include <system_error>

#include "format/file_names.h"
#include "platform/dos_files.h"

namespace pp::launcher {
namespace {

bool SameDosName(const std::string& a, const std::string& b) {
  const auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return upper(x) == upper(y); });
}

}  // namespace

std::vector<std::string> StartFiles(char adapter) {
  return StartFileNames(adapter);
}

std::vector<std::string> MissingStartFiles(const std::filesystem::path& data_dir, char adapter) {
  // The program's own lookup decides, so names differing only in case count as present; a file
  // there but unreadable, or a name there that is no regular file (a device, a folder), is
  // present, for the launcher's check of every file to name as such.
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(data_dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  return MissingStartFiles(names, adapter);
}

std::vector<std::string> MissingStartFiles(const std::vector<std::string>& names, char adapter) {
  std::vector<std::string> missing;
  for (const std::string& wanted : StartFiles(adapter)) {
    const bool present = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
      return platform::DosFiles::ValidName(name) && SameDosName(name, wanted);
    });
    if (!present) missing.push_back(wanted);
  }
  return missing;
}

}  // namespace pp::launcher
