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
#include <vector>

#include "platform/clock.h"
#include "platform/dos_result.h"

namespace pp::platform {

enum class DosAccess : std::uint8_t { kRead = 0, kWrite = 1, kReadWrite = 2 };

// A read-only data folder held in memory: file name to contents.
using MemoryFolder = std::map<std::string, std::vector<std::uint8_t>>;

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

 private:
  // An open host file, or a file of the memory folder with its read position.
  struct OpenFile {
    std::FILE* file = nullptr;
    const std::vector<std::uint8_t>* memory = nullptr;
    std::size_t position = 0;
    DosAccess access = DosAccess::kRead;
    bool open() const { return file != nullptr || memory != nullptr; }
  };
  // Every file call is a delivery point and costs kCallCost.
  void Call();
  // The entry of `dir` whose name equals `name` but for case, if there is one.
  static std::optional<std::filesystem::path> Find(const std::filesystem::path& dir,
                                                   std::string_view name);
  // The table entry of a handle, or nullptr when the handle is not open.
  OpenFile* Entry(std::uint16_t handle);
  DosResult Install(std::FILE* file, DosAccess access);
  DosResult InstallMemory(const std::vector<std::uint8_t>& contents);
  // The memory folder's file whose name equals `name` but for case, if there is one.
  const std::vector<std::uint8_t>* FindMemory(std::string_view name) const;
  // Whether the data folder, on disk or in memory, holds a file of that name.
  bool InData(std::string_view name) const;
  bool SaveDirIsDataDir() const;

  Clock& clock_;
  std::filesystem::path data_dir_;
  std::filesystem::path save_dir_;
  std::shared_ptr<const MemoryFolder> data_files_;
  // DOS handles 0-4 are the standard devices; files get 5 onward.
  static constexpr std::uint16_t kFirstHandle = 5;
  std::array<OpenFile, 15> open_{};
};

}  // namespace pp::platform
