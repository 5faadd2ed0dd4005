#pragma once
// A folder of files under the DOS file services, as a drive is under DOS: a real folder, a
// folder in memory, an archive or a disk image. The file services choose the folder and check
// the name; a Folder only keeps files. Names given to a Folder are the spellings it holds (as
// Find gives them) or, for Create, the name a new file takes.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pp::platform {

// An open file of a Folder. Reads and writes go on from where the last one stopped.
class FolderFile {
 public:
  virtual ~FolderFile() = default;
  // Up to destination.size() bytes; 0 at the end of the file; nullopt when the read failed.
  virtual std::optional<std::size_t> Read(std::span<std::uint8_t> destination) = 0;
  // The bytes the folder took, fewer than given when it is full; nullopt when the write failed.
  virtual std::optional<std::size_t> Write(std::span<const std::uint8_t> source) = 0;
  // Ends the file's use. A file made by Create takes its name only here, and only when every
  // write reached the folder whole; otherwise it is dropped, any older file of that name stands,
  // and the answer is false.
  virtual bool Close() = 0;
};

enum class FolderError : std::uint8_t { kNone, kNotFound, kDenied };

struct FolderOpen {
  std::unique_ptr<FolderFile> file;
  FolderError error = FolderError::kNone;
};

class Folder {
 public:
  virtual ~Folder() = default;
  // The names of the folder's files (regular files only), in byte order.
  virtual std::vector<std::string> List() const = 0;
  // The size in bytes of the file of that name, if it is one.
  virtual std::optional<std::uint64_t> Size(std::string_view name) const = 0;
  // Opens the file for reading, or for reading and writing over its contents (update).
  virtual FolderOpen Open(std::string_view name, bool update) = 0;
  // A new file that replaces any file of that name when it is closed whole.
  virtual std::unique_ptr<FolderFile> Create(std::string_view name) = 0;
  // Renames the file, replacing any file of the new name; false when it could not.
  virtual bool Rename(std::string_view from, std::string_view to) = 0;
  virtual bool Remove(std::string_view name) = 0;
  // The host folder it is, or empty when it is not one (memory, archive, image).
  virtual std::filesystem::path HostRoot() const { return {}; }

  // The file whose name equals `name` but for ASCII case: the exact spelling when the folder
  // holds several, else the first in byte order, so that runs are repeatable.
  std::optional<std::string> Find(std::string_view name) const;
};

// Whether two names are the same but for ASCII case, as DOS compares them.
bool SameName(std::string_view a, std::string_view b);

}  // namespace pp::platform
