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

// How WriteZip writes: each member encrypted with `password` when one is given; the archive's
// comment; members stored as they stand but labelled with another `method` than deflate
// (bzip2, LZMA...), which minizip will not write itself, as an archiver that chose it would.
struct ZipStyle {
  const char* password = nullptr;
  std::string comment;
  int method = Z_DEFLATED;
};

// Gives every member of the zip at `path` (no comment, no zip64) the method `method`, in its
// central directory entry and its local header.
inline bool RelabelZipMethod(const std::filesystem::path& path, int method) {
  std::vector<std::uint8_t> bytes = ReadAll(path);
  const auto u16 = [&](std::size_t at) { return std::size_t{bytes[at]} | bytes[at + 1] << 8; };
  const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  const auto put16 = [&](std::size_t at) {
    bytes[at] = static_cast<std::uint8_t>(method);
    bytes[at + 1] = static_cast<std::uint8_t>(method >> 8);
  };
  if (bytes.size() < 22) return false;
  const std::size_t end = bytes.size() - 22;
  std::size_t at = u32(end + 16);
  for (std::size_t i = 0; i < u16(end + 10); ++i) {
    if (at + 46 > bytes.size() || u32(at) != 0x02014b50) return false;
    put16(at + 10);
    put16(u32(at + 42) + 8);
    at += 46 + u16(at + 28) + u16(at + 30) + u16(at + 32);
  }
  WriteAll(path, bytes);
  return true;
}

// Writes the members, deflated unless the style says otherwise, in order; false if minizip
// refused.
inline bool WriteZip(const std::filesystem::path& path, const std::vector<ZipMember>& members,
                     const ZipStyle& style) {
  zipFile archive = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (archive == nullptr) return false;
  const bool raw = style.method != Z_DEFLATED;
  const int method = raw ? 0 : Z_DEFLATED;
  bool ok = true;
  for (const auto& [name, bytes] : members) {
    zip_fileinfo info{};
    const auto size = static_cast<unsigned>(bytes.size());
    const uLong crc = crc32(0, bytes.data(), size);
    // Large members (a zip bomb's) need the 64-bit extension.
    ok = zipOpenNewFileInZip3_64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                 method, Z_DEFAULT_COMPRESSION, raw ? 1 : 0, -MAX_WBITS,
                                 DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, style.password, crc,
                                 bytes.size() >= 0xFFFFFFFFu) == ZIP_OK &&
         zipWriteInFileInZip(archive, bytes.data(), size) == ZIP_OK &&
         (raw ? zipCloseFileInZipRaw64(archive, bytes.size(), crc) : zipCloseFileInZip(archive)) ==
             ZIP_OK;
    if (!ok) break;
  }
  const char* comment = style.comment.empty() ? nullptr : style.comment.c_str();
  ok = zipClose(archive, comment) == ZIP_OK && ok;
  return ok && (!raw || RelabelZipMethod(path, style.method));
}

inline bool WriteZip(const std::filesystem::path& path, const std::vector<ZipMember>& members,
                     const char* password = nullptr) {
  ZipStyle style;
  style.password = password;
  return WriteZip(path, members, style);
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
