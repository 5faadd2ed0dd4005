#pragma once
// A file written as a database writes one: under a temporary name created for it alone
// (O_EXCL, never through a link or into a FIFO), every byte checked, flushed to the disk, and
// only then renamed to its name, whose old file stays whole until that moment; then the folder
// flushed, so that the new name lasts.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pp::durable {

struct NewFileOptions {
  // The file's bytes flushed before it takes its name. Off for a file whose loss in a power cut
  // costs nothing: it is still renamed whole into place.
  bool flush = true;
  // The folder flushed after the rename. Off when the caller flushes it later, once for several.
  bool flush_folder = true;
  // Takes its name over an older file of it; otherwise a name taken fails the commit (EEXIST).
  bool replace = true;
  unsigned mode = 0644;
};

class NewFile {
 public:
  // A new file in `folder` that is to take `name`. `serial`, when given, counts the files its
  // owner made (the temporary names are told apart by it); else one count for the process.
  // Nullptr with the reason in *error.
  static std::unique_ptr<NewFile> Create(const std::filesystem::path& folder, std::string_view name,
                                         const NewFileOptions& options, std::string* error,
                                         unsigned* serial = nullptr);
  // A file never committed is removed.
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  int fd() const { return fd_; }
  const std::filesystem::path& temporary() const { return temporary_; }
  // The bytes the disk took; fewer, or nullopt, when it refused some, and the commit then fails.
  std::optional<std::size_t> Write(std::span<const std::uint8_t> source);
  bool failed() const { return failed_; }
  // Takes its name (checked, flushed, renamed, the folder flushed, as the options say). False,
  // with the reason in *error when given and the temporary removed, on any fault; `errno_out`
  // (when given) gets the error.
  bool Commit(std::string* error, int* errno_out = nullptr);
  // Removes it without taking its name.
  void Drop();

 private:
  NewFile(int fd, std::filesystem::path folder, std::filesystem::path temporary,
          std::filesystem::path target, const NewFileOptions& options);
  bool Fail(int error_number, std::string_view what, std::string* error, int* errno_out);

  int fd_;
  std::filesystem::path folder_;
  std::filesystem::path temporary_;
  std::filesystem::path target_;
  NewFileOptions options_;
  bool failed_ = false;
  int write_errno_ = 0;
};

// Writes `bytes` as a NewFile named `path`. False with the reason in *error.
bool WriteNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                  const NewFileOptions& options, std::string* error);

// Renames `from` to `to` without replacing a file of that name: false with EEXIST when one is
// there.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace pp::durable
