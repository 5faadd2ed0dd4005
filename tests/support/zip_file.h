#pragma once
// Zip archives written with zlib's minizip for the tests, under whatever names a test gives,
// even ones no careful archiver would write.
#include <minizip/zip.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/floppy_image.h"

namespace pp::testing {

using ZipMember = std::pair<std::string, std::vector<std::uint8_t>>;

// Writes the members, deflated, in order, each encrypted with `password` when one is given;
// false if minizip refused.
inline bool WriteZip(const std::filesystem::path& path, const std::vector<ZipMember>& members,
                     const char* password = nullptr) {
  zipFile archive = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (archive == nullptr) return false;
  bool ok = true;
  for (const auto& [name, bytes] : members) {
    zip_fileinfo info{};
    const auto size = static_cast<unsigned>(bytes.size());
    const uLong crc = crc32(0, bytes.data(), size);
    // Large members (a zip bomb's) need the 64-bit extension.
    ok = zipOpenNewFileInZip3_64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                 Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                 Z_DEFAULT_STRATEGY, password, crc,
                                 bytes.size() >= 0xFFFFFFFFu) == ZIP_OK &&
         zipWriteInFileInZip(archive, bytes.data(), size) == ZIP_OK &&
         zipCloseFileInZip(archive) == ZIP_OK;
    if (!ok) break;
  }
  return zipClose(archive, nullptr) == ZIP_OK && ok;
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
