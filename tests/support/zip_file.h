#pragma once
// Zip archives written with libzip for the tests, under whatever names a test gives, even ones
// no careful archiver would write.
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/floppy_image.h"

namespace pp::testing {

using ZipMember = std::pair<std::string, std::vector<std::uint8_t>>;

// Writes the members, deflated, in order; false if libzip refused.
inline bool WriteZip(const std::filesystem::path& path, const std::vector<ZipMember>& members) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (archive == nullptr) return false;
  for (const auto& [name, bytes] : members) {
    // The bytes stay alive until zip_close, which reads them.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (source == nullptr || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
      zip_source_free(source);
      zip_discard(archive);
      return false;
    }
  }
  return zip_close(archive) == 0;
}

// The files of a folder as members under `folder`/ (at the top for ""), names upper-cased as
// DOS stored them.
inline std::vector<ZipMember> FolderMembers(const std::filesystem::path& dir,
                                            const std::string& folder) {
  const std::string prefix = folder.empty() ? "" : folder + "/";
  std::vector<ZipMember> members;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    members.emplace_back(prefix + DosUpper(entry.path().filename().string()),
                         ReadAll(entry.path()));
  }
  return members;
}

}  // namespace pp::testing
