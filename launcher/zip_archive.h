#pragma once
// A zip archive read with zlib's minizip: the list of its files, with every name checked so that
// none can lead outside the archive, and each file read whole under a size limit, whatever sizes
// the archive declares.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pp::launcher {

struct ZipEntry {
  // The file's path inside the archive, folders separated by '/', e.g. "STORY/PRETEXT.BIN".
  std::string path;
  // The uncompressed size the archive declares.
  std::uint64_t size = 0;
  // Where its entry in the central directory lies, and its number there.
  std::uint64_t directory_offset = 0;
  std::uint64_t number = 0;
  // How its bytes are compressed: 0 stored, 8 deflated, any other a method named in messages.
  std::uint64_t method = 0;
};

class ZipArchive {
 public:
  // The archive's files (folders are implied by their paths), or nullptr with the reason in
  // *error: no zip, or a name that is absolute, names a drive or climbs out with "..".
  static std::unique_ptr<ZipArchive> Open(const std::filesystem::path& path, std::string* error);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  const std::vector<ZipEntry>& entries() const { return entries_; }
  // The entry's bytes; false with *error when it declares or inflates to more than
  // `limit_bytes`, or is not what the archive says it is (damaged, encrypted).
  bool Read(const ZipEntry& entry, std::uint64_t limit_bytes, std::vector<std::uint8_t>* contents,
            std::string* error) const;

 private:
  ZipArchive(void* archive, std::vector<ZipEntry> entries);

  void* archive_;  // minizip's unzFile
  std::vector<ZipEntry> entries_;
};

}  // namespace pp::launcher
