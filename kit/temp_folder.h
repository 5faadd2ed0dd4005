#pragma once
// A private scratch folder: made by mkdtemp under $TMPDIR (or /tmp) with a name nobody can
// foresee, mode 0700 so that no other user can put anything in it, its files created new and
// never through a link, and removed with all it holds when the object goes.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/result.h"

namespace pp::kit {

class TempFolder {
 public:
  // A folder named PREFIX-XXXXXX.
  static Result<std::unique_ptr<TempFolder>> Make(std::string_view prefix);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The folder's own folders and files; names are plain names inside it.
  Result<std::filesystem::path> MakeFolder(const std::string& name) const;
  Status Write(const std::string& name, std::span<const std::uint8_t> bytes) const;
  Status Write(const std::string& name, std::string_view text) const;
  // A descriptor open for reading and writing on a new file, or -1 with *error set.
  int Create(const std::string& name, std::string* error) const;
  // A regular file in it (a link there is refused, not followed).
  Result<std::vector<std::uint8_t>> Read(const std::string& name) const;

 private:
  explicit TempFolder(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

}  // namespace pp::kit
