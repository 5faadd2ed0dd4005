#pragma once
// DOS file services over a virtual current directory made of two real folders: the story data
// folder (read-only) and the save folder, where everything the program creates is written.
// Names match host files whatever their case. Nothing is written when both folders are the same,
// and nothing is written through a symbolic link in the save folder. The data folder may instead
// be a set of files held in memory (the built-in story), read-only all the same.
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/dos_result.h"

namespace pp::platform {

enum class DosAccess : std::uint8_t { kRead = 0, kWrite = 1, kReadWrite = 2 };

// A read-only data folder held in memory: file name to contents.
using MemoryFolder = std::map<std::string, std::vector<std::uint8_t>>;

// Faults a test can make the file services show, as a damaged, full or write-protected disk
// would. Names match whatever their case; a failed call answers error 5, as DOS does when its
// critical-error handler fails the call.
struct FaultPlan {
  std::vector<std::string> fail_open;
  std::vector<std::string> fail_create;
  // Fails a rename whose source or target is one of these names.
  std::vector<std::string> fail_rename;
  // A file created or opened under one of these names takes only half of each write, as a disk
  // that fails part-way through.
  std::vector<std::string> half_write;
  // Bytes the save folder's disk can still take; a write beyond them is cut short, with no
  // error, as DOS answers on a full disk.
  std::optional<std::uint64_t> free_bytes;
  // The save folder refuses every create, write, rename and delete: a write-protected disk.
  bool read_only_save = false;
};

// One name the program asked the file services for, and where the call reached.
struct FileRequest {
  enum class Call : std::uint8_t { kOpen, kCreate, kRename, kDelete };
  enum class Place : std::uint8_t { kRefused, kSaveFolder, kDataFolder, kMemoryFolder };
  Call call = Call::kOpen;
  std::string name;
  Place place = Place::kRefused;
  // The host file it reached; empty when refused or in the memory folder.
  std::filesystem::path host_path;
};

class DosFiles {
 public:
  // With data_files set, its files are the data folder and data_dir is not looked at.
  DosFiles(Clock& clock, std::filesystem::path data_dir, std::filesystem::path save_dir,
           std::shared_ptr<const MemoryFolder> data_files = nullptr);
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  // A plain 8.3 DOS name: 1-8 characters, optionally '.' and 1-3 more, from the DOS set, no
  // separators, no drive, no "..", no device name (CON, NUL...). Case-insensitive as DOS is.
  // Any other name fails with error 3 when it looks like a path, else error 2.
  static bool ValidName(std::string_view name);

  // 3Dh. A file in the save folder is found before one of the same name in the data folder.
  // Opening a data-folder file for writing fails with error 5.
  DosResult Open(std::string_view name, DosAccess access);
  // 3Ch: creates or truncates the file in the save folder.
  DosResult Create(std::string_view name);
  DosResult Read(std::uint16_t handle, std::span<std::uint8_t> destination);
  DosResult Write(std::uint16_t handle, std::span<const std::uint8_t> source);
  DosResult Close(std::uint16_t handle);
  // 56h and 41h, in the save folder only.
  DosResult Rename(std::string_view from, std::string_view to);
  DosResult Delete(std::string_view name);

  // Machine time one file call takes: the DOS dispatch and a buffered sector, not a disk's seek.
  static constexpr Cycles kCallCost = 1200;

  const std::filesystem::path& data_dir() const { return data_dir_; }
  const std::filesystem::path& save_dir() const { return save_dir_; }

  // For tests: the faults from now on (a default FaultPlan for none), and a log that receives
  // every name asked for by open, create, rename (both names) and delete (nullptr for none).
  void SetFaultPlan(FaultPlan plan) { faults_ = std::move(plan); }
  const FaultPlan& fault_plan() const { return faults_; }
  void RecordRequests(std::vector<FileRequest>* log) { requests_ = log; }

 private:
  // An open host file, or a file of the memory folder with its read position.
  struct OpenFile {
    std::FILE* file = nullptr;
    const std::vector<std::uint8_t>* memory = nullptr;
    std::size_t position = 0;
    DosAccess access = DosAccess::kRead;
    // FaultPlan::half_write named this file when it was opened.
    bool half_write = false;
    bool open() const { return file != nullptr || memory != nullptr; }
  };
  // Every file call is a delivery point and costs kCallCost.
  void Call();
  // The entry of `dir` whose name equals `name` but for case, if there is one.
  static std::optional<std::filesystem::path> Find(const std::filesystem::path& dir,
                                                   std::string_view name);
  // The table entry of a handle, or nullptr when the handle is not open.
  OpenFile* Entry(std::uint16_t handle);
  DosResult Install(std::FILE* file, DosAccess access, std::string_view name);
  DosResult InstallMemory(const std::vector<std::uint8_t>& contents);
  // The memory folder's file whose name equals `name` but for case, if there is one.
  const std::vector<std::uint8_t>* FindMemory(std::string_view name) const;
  // Whether the data folder, on disk or in memory, holds a file of that name.
  bool InData(std::string_view name) const;
  bool SaveDirIsDataDir() const;
  // Rename's work; sets source_path to the file renamed.
  DosResult RenameInSaveFolder(std::string_view from, std::string_view to,
                               std::filesystem::path& source_path);
  // Logs a request when a log is set; returns `result` so a call can log on its way out.
  DosResult Log(FileRequest::Call call, std::string_view name, FileRequest::Place place,
                const std::filesystem::path& host_path, DosResult result);

  Clock& clock_;
  std::filesystem::path data_dir_;
  std::filesystem::path save_dir_;
  std::shared_ptr<const MemoryFolder> data_files_;
  // DOS handles 0-4 are the standard devices; files get 5 onward.
  static constexpr std::uint16_t kFirstHandle = 5;
  std::array<OpenFile, 15> open_{};
  FaultPlan faults_;
  std::vector<FileRequest>* requests_ = nullptr;
};

}  // namespace pp::platform
