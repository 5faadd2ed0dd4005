#pragma once
// DOS file services over a virtual current directory made of two folders: the story data folder
// (read-only) and the save folder, where everything the program creates is written. Names match
// files whatever their case. Nothing is written when both are the same host folder. Each is a
// Folder: a real one, the built-in story in memory, or another kind of drive.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/dos_result.h"
#include "platform/folder.h"
#include "platform/memory_folder.h"

namespace pp::platform {

enum class DosAccess : std::uint8_t { kRead = 0, kWrite = 1, kReadWrite = 2 };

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
  // Keeps and puts back what it holds (platform/machine_moment.h).
  friend class MachineMoment;

  // Either folder may be null: no file is found there, and without a save folder nothing can be
  // created.
  DosFiles(Clock& clock, std::unique_ptr<Folder> data, std::unique_ptr<Folder> save);
  // Real folders (none for an empty path); with data_files set, its files are the data folder
  // and data_dir is not looked at.
  DosFiles(Clock& clock, const std::filesystem::path& data_dir,
           const std::filesystem::path& save_dir,
           std::shared_ptr<const MemoryFiles> data_files = nullptr);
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

  // The file calls made so far: a host that keeps the save folder elsewhere too need look at it
  // again only when this has moved on.
  std::uint64_t Calls() const { return calls_; }
  // Files of the save folder the program could not write (a create, a close that did not keep
  // the new file, a rename refused by the host): how many so far, and the name the program gave
  // the last. The program answers each as it chooses; a front end may tell the player.
  std::uint64_t WriteFaults() const { return write_faults_; }
  const std::string& LastWriteFault() const { return last_write_fault_; }

  // Machine time one file call takes: the DOS dispatch and a buffered sector, not a disk's seek.
  static constexpr Cycles kCallCost = 1200;

  Folder* data_folder() const { return data_.get(); }
  Folder* save_folder() const { return save_.get(); }
  // For a Folder put in front of the save folder (tests' faults); files open stay open.
  std::unique_ptr<Folder> TakeSaveFolder() { return std::move(save_); }
  void SetSaveFolder(std::unique_ptr<Folder> save);
  // A new story data folder (the sources rebuilt under --watch); no file of the old may be open.
  void SetDataFolder(std::unique_ptr<Folder> data);

  // For tests: a log that receives every name asked for by open, create, rename (both names)
  // and delete (nullptr for none).
  void RecordRequests(std::vector<FileRequest>* log) { requests_ = log; }

 private:
  struct OpenFile {
    std::unique_ptr<FolderFile> file;
    DosAccess access = DosAccess::kRead;
    // The name the program created it under; empty for a file opened.
    std::string created;
  };
  // Every file call is a delivery point and costs kCallCost.
  void Call();
  // The table entry of a handle, or nullptr when the handle is not open.
  OpenFile* Entry(std::uint16_t handle);
  DosResult Install(std::unique_ptr<FolderFile> file, DosAccess access, std::string created = {});
  void WriteFault(std::string_view name);
  // The spelling the save folder holds of `name`, if it holds it.
  std::optional<std::string> FindSaved(std::string_view name) const;
  // Whether the data folder holds a file of that name.
  bool InData(std::string_view name) const;
  // Rename's work; sets source to the spelling renamed.
  DosResult RenameInSaveFolder(std::string_view from, std::string_view to, std::string& source);
  // Logs a request when a log is set; returns `result` so a call can log on its way out.
  DosResult Log(FileRequest::Call call, std::string_view name, FileRequest::Place place,
                const std::filesystem::path& host_path, DosResult result);
  // Where a file of the folder lies on the host, or empty when it is not a host folder.
  static std::filesystem::path HostPath(const Folder& folder, std::string_view name);

  Clock& clock_;
  std::unique_ptr<Folder> data_;
  std::unique_ptr<Folder> save_;
  // Both are the same host folder: nothing may be written.
  bool save_is_data_ = false;
  // DOS handles 0-4 are the standard devices; files get 5 onward.
  static constexpr std::uint16_t kFirstHandle = 5;
  std::array<OpenFile, 15> open_{};
  std::vector<FileRequest>* requests_ = nullptr;
  std::uint64_t calls_ = 0;
  std::uint64_t write_faults_ = 0;
  std::string last_write_fault_;
};

}  // namespace pp::platform
