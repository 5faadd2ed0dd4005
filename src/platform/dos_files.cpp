/*
 * Carries out DOS file calls by handle or by name against two folders, looking in the save folder
 * first and the data folder after it, and writing to the save folder alone. Each public file call
 * first goes through Call, which counts it and charges its time. Calls by name then check the
 * name, and a file that opens goes to Install, which puts it in the open-file table. Read, Write
 * and Close find it again through Entry. Calls by name hand their result to Log on the way out, so
 * a recorded request shows the final outcome.
 */
#include "platform/dos_files.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/real_folder.h"

namespace pp::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBaseChars = 8;
constexpr std::size_t kExtensionChars = 3;
// DOS reads and writes at most CX bytes, a 16-bit count.
constexpr std::size_t kMaxTransfer = 0xFFFF;

// Names DOS gives to its character devices, whatever the extension.
constexpr std::array<std::string_view, 12> kDeviceNames = {
    "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};

// The characters DOS allows in a file name besides letters and digits.
bool NameChar(char c) {
  // The ranges are explicit, so no locale plays a part, and a byte above 7Fh fails both tests. The
  // dot is in neither set, which is what limits a name to one dot in ValidName.
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// The empty test is needed because all_of holds for an empty range.
bool NamePart(std::string_view part, std::size_t max_chars) {
  return !part.empty() && part.size() <= max_chars &&
         std::all_of(part.begin(), part.end(), NameChar);
}

// What DOS answers for a name it can't use: a path that leads nowhere, or no such file.
std::uint16_t InvalidNameError(std::string_view name) {
  // "A:X.DAT" and "..\X" count as paths and give error 3; "TOOLONGNAME.TXT" is merely too long and
  // gives error 2.
  const bool path_like = name.find_first_of("\\/:") != std::string_view::npos ||
                         name.find("..") != std::string_view::npos;
  return path_like ? kDosPathNotFound : kDosFileNotFound;
}

// An empty path gives a null folder, which the lookups treat as one that holds no files.
std::unique_ptr<Folder> HostFolder(const fs::path& dir) {
  if (dir.empty()) return nullptr;
  return std::make_unique<RealFolder>(dir);
}

}  // namespace

DosFiles::DosFiles(Clock& clock, std::unique_ptr<Folder> data, std::unique_ptr<Folder> save)
    : clock_(clock), data_(std::move(data)), save_(std::move(save)) {
  // The comparison needs a host path on both sides; a folder without one leaves save_is_data_
  // false.
  if (data_ != nullptr && save_ != nullptr && !data_->HostRoot().empty() &&
      !save_->HostRoot().empty()) {
    std::error_code ec;
    // This overload returns false on failure instead of throwing, for instance when neither path
    // exists.
    save_is_data_ = fs::equivalent(data_->HostRoot(), save_->HostRoot(), ec);
  }
}

DosFiles::DosFiles(Clock& clock, const std::filesystem::path& data_dir,
                   const std::filesystem::path& save_dir,
                   std::shared_ptr<const MemoryFiles> data_files)
    : DosFiles(clock,
               data_files != nullptr ? std::make_unique<MemoryFolder>(std::move(data_files))
                                     : HostFolder(data_dir),
               HostFolder(save_dir)) {}

// Open files are dropped: a new file that was never closed does not take its name.
DosFiles::~DosFiles() = default;

void DosFiles::SetSaveFolder(std::unique_ptr<Folder> save) {
  save_ = std::move(save);
}

void DosFiles::SetDataFolder(std::unique_ptr<Folder> data) {
  data_ = std::move(data);
}

bool DosFiles::ValidName(std::string_view name) {
  const std::size_t dot = name.find('.');
  // Without a dot, find gives npos and substr takes the whole name. With "A.B.C" the base is "A"
  // and the extension "B.C", which fails on its second dot. "FILE." and ".TXT" fail on an empty
  // part.
  const std::string_view base = name.substr(0, dot);
  if (!NamePart(base, kBaseChars)) return false;
  if (dot != std::string_view::npos && !NamePart(name.substr(dot + 1), kExtensionChars)) {
    return false;
  }
  // Only the base is compared, so "NUL.TXT" is refused just as "NUL" is.
  return std::none_of(kDeviceNames.begin(), kDeviceNames.end(),
                      [base](std::string_view device) { return SameName(base, device); });
}

DosResult DosFiles::Open(std::string_view name, DosAccess access) {
  using Place = FileRequest::Place;
  constexpr FileRequest::Call kCall = FileRequest::Call::kOpen;
  Call();
  if (!ValidName(name)) {
    return Log(kCall, name, Place::kRefused, {}, {.value = 0, .error = InvalidNameError(name)});
  }
  const DosResult denied{.value = 0, .error = kDosAccessDenied};
  const bool writing = access != DosAccess::kRead;
  // The save copy hides a data file of the same name, even when it can't be opened: a failure here
  // is not retried in the data folder. With one folder serving as both, reading still works and
  // only writing is refused.
  if (const auto saved = FindSaved(name)) {
    if (writing && save_is_data_) return Log(kCall, name, Place::kRefused, {}, denied);
    FolderOpen opened = save_->Open(*saved, writing);
    if (opened.file == nullptr) return Log(kCall, name, Place::kRefused, {}, denied);
    // Install runs as an argument, before Log does. When the table is full its error 4 reaches
    // Log, which then records the request as refused.
    return Log(kCall, name, Place::kSaveFolder, HostPath(*save_, *saved),
               Install(std::move(opened.file), access));
  }
  const auto data = data_ != nullptr ? data_->Find(name) : std::nullopt;
  if (!data) return Log(kCall, name, Place::kRefused, {}, {.value = 0, .error = kDosFileNotFound});
  // The story data is read-only.
  if (writing) return Log(kCall, name, Place::kRefused, {}, denied);
  FolderOpen opened = data_->Open(*data, false);
  if (opened.file == nullptr) return Log(kCall, name, Place::kRefused, {}, denied);
  const fs::path host_path = HostPath(*data_, *data);
  // A folder with no host path is recorded as the memory folder.
  return Log(kCall, name, host_path.empty() ? Place::kMemoryFolder : Place::kDataFolder, host_path,
             Install(std::move(opened.file), access));
}

DosResult DosFiles::Create(std::string_view name) {
  using Place = FileRequest::Place;
  constexpr FileRequest::Call kCall = FileRequest::Call::kCreate;
  Call();
  if (!ValidName(name)) {
    return Log(kCall, name, Place::kRefused, {}, {.value = 0, .error = InvalidNameError(name)});
  }
  // This has to come before the use of save_ below; FindSaved copes with a null folder, but
  // save_->Create would not.
  if (save_ == nullptr) {
    return Log(kCall, name, Place::kRefused, {}, {.value = 0, .error = kDosPathNotFound});
  }
  const DosResult denied{.value = 0, .error = kDosAccessDenied};
  if (save_is_data_) return Log(kCall, name, Place::kRefused, {}, denied);
  // A full table must not cost the old file its contents.
  if (std::all_of(open_.begin(), open_.end(),
                  [](const OpenFile& e) { return e.file != nullptr; })) {
    return Log(kCall, name, Place::kRefused, {}, {.value = 0, .error = kDosTooManyOpenFiles});
  }
  // An existing file keeps its spelling.
  const std::string spelling = FindSaved(name).value_or(std::string(name));
  std::unique_ptr<FolderFile> file = save_->Create(spelling);
  if (file == nullptr) {
    WriteFault(name);
    return Log(kCall, name, Place::kRefused, {}, denied);
  }
  // The name is kept in the table entry so that Close can report a new file that could not be
  // kept. Open passes none, and a failed close of an opened file therefore counts no write fault.
  return Log(kCall, name, Place::kSaveFolder, HostPath(*save_, spelling),
             Install(std::move(file), DosAccess::kReadWrite, std::string(name)));
}

DosResult DosFiles::Read(std::uint16_t handle, std::span<std::uint8_t> destination) {
  Call();
  // The entry is looked up after Call, so the pointer is taken once any work done at the delivery
  // point is over.
  OpenFile* entry = Entry(handle);
  if (entry == nullptr) return {.value = 0, .error = kDosInvalidHandle};
  if (entry->access == DosAccess::kWrite) return {.value = 0, .error = kDosAccessDenied};
  // The cap makes the narrowing of the count below lossless: a span of 70000 bytes is cut to
  // 65535. A count of 0 is a success; only a missing count becomes error 5.
  const std::optional<std::size_t> count =
      entry->file->Read(destination.first(std::min(destination.size(), kMaxTransfer)));
  if (!count) return {.value = 0, .error = kDosAccessDenied};
  return {.value = static_cast<std::uint16_t>(*count), .error = 0};
}

// A full disk takes fewer bytes than given, without an error, as DOS answers; a disk that fails
// the write answers error 5, as when DOS's critical-error handler fails the call.
DosResult DosFiles::Write(std::uint16_t handle, std::span<const std::uint8_t> source) {
  Call();
  OpenFile* entry = Entry(handle);
  if (entry == nullptr) return {.value = 0, .error = kDosInvalidHandle};
  if (entry->access == DosAccess::kRead) return {.value = 0, .error = kDosAccessDenied};
  // As in Read, the cap keeps the count within 16 bits. A short count goes back to the program as
  // a success and is not counted as a write fault.
  const std::optional<std::size_t> count =
      entry->file->Write(source.first(std::min(source.size(), kMaxTransfer)));
  if (!count) return {.value = 0, .error = kDosAccessDenied};
  return {.value = static_cast<std::uint16_t>(*count), .error = 0};
}

// A file whose bytes did not all reach the disk fails its close with error 5, and a new one is
// not kept; the program's callers test for it.
DosResult DosFiles::Close(std::uint16_t handle) {
  Call();
  OpenFile* entry = Entry(handle);
  if (entry == nullptr) return {.value = 0, .error = kDosInvalidHandle};
  const bool closed = entry->file->Close();
  // The created name is read here because resetting the entry clears it. The reset happens whether
  // or not the close succeeded, so the handle is free again even after error 5.
  if (!closed && !entry->created.empty()) WriteFault(entry->created);
  *entry = OpenFile{};
  if (!closed) return {.value = 0, .error = kDosAccessDenied};
  return {};
}

DosResult DosFiles::Rename(std::string_view from, std::string_view to) {
  Call();
  // Stays empty unless the rename succeeds, and is then the spelling the save folder held, which
  // may differ in case from the name asked for.
  std::string source;
  const DosResult result = RenameInSaveFolder(from, to, source);
  // Both names are asked for: the source, then the name it takes.
  constexpr FileRequest::Call kCall = FileRequest::Call::kRename;
  constexpr FileRequest::Place kPlace = FileRequest::Place::kSaveFolder;
  const fs::path source_path = save_ != nullptr ? HostPath(*save_, source) : fs::path();
  Log(kCall, from, kPlace, source.empty() ? fs::path() : source_path, result);
  return Log(kCall, to, kPlace, save_ != nullptr ? HostPath(*save_, to) : fs::path(), result);
}

DosResult DosFiles::RenameInSaveFolder(std::string_view from, std::string_view to,
                                       std::string& source) {
  if (!ValidName(from)) return {.value = 0, .error = InvalidNameError(from)};
  if (!ValidName(to)) return {.value = 0, .error = InvalidNameError(to)};
  const auto found = FindSaved(from);
  // A file found only in the data folder exists but is read-only, hence error 5 rather than 2.
  // Past this line save_ can't be null, since FindSaved found something in it.
  if (!found) return {.value = 0, .error = InData(from) ? kDosAccessDenied : kDosFileNotFound};
  if (save_is_data_) return {.value = 0, .error = kDosAccessDenied};
  // DOS won't rename over another file; a change of case alone names the same file.
  const auto target = FindSaved(to);
  // Going from "game.sav" to "GAME.SAV", both lookups find the same stored spelling and the rename
  // goes ahead. If another file holds the target name, the spellings differ and the call is
  // refused.
  if (target && *target != *found) return {.value = 0, .error = kDosAccessDenied};
  if (!save_->Rename(*found, to)) {
    WriteFault(to);
    return {.value = 0, .error = kDosAccessDenied};
  }
  source = *found;
  return {};
}

DosResult DosFiles::Delete(std::string_view name) {
  using Place = FileRequest::Place;
  constexpr FileRequest::Call kCall = FileRequest::Call::kDelete;
  Call();
  if (!ValidName(name)) {
    return Log(kCall, name, Place::kRefused, {}, {.value = 0, .error = InvalidNameError(name)});
  }
  const auto saved = FindSaved(name);
  if (!saved) {
    return Log(kCall, name, Place::kRefused, {},
               {.value = 0, .error = InData(name) ? kDosAccessDenied : kDosFileNotFound});
  }
  const DosResult denied{.value = 0, .error = kDosAccessDenied};
  // The flag is tested first, so Remove is never tried on a folder that is also the story data.
  // Once a save file is gone, a data file of the same name is what Open finds.
  if (save_is_data_ || !save_->Remove(*saved)) {
    return Log(kCall, name, Place::kRefused, {}, denied);
  }
  return Log(kCall, name, Place::kSaveFolder, HostPath(*save_, *saved), {});
}

// The count goes up even for a call that is then refused. Inside an interrupt the call is still
// counted, but takes no machine time and is no delivery point. Otherwise the cost is charged
// before the delivery point is reached.
void DosFiles::Call() {
  ++calls_;
  if (clock_.InInterrupt()) return;
  clock_.Advance(kCallCost);
  clock_.DeliveryPoint();
}

DosFiles::OpenFile* DosFiles::Entry(std::uint16_t handle) {
  // With 15 entries, handles 5 to 19 map to slots 0 to 14. Testing the lower bound first keeps the
  // unsigned subtraction from wrapping for handles 0 to 4.
  if (handle < kFirstHandle || std::size_t{handle} - kFirstHandle >= open_.size()) return nullptr;
  OpenFile& entry = open_[handle - kFirstHandle];
  return entry.file != nullptr ? &entry : nullptr;
}

void DosFiles::WriteFault(std::string_view name) {
  ++write_faults_;
  last_write_fault_ = name;
}

// Takes the lowest free slot, so a closed handle's number is the next one given out if no lower
// one is free. When no slot is free, the file is destroyed on return.
DosResult DosFiles::Install(std::unique_ptr<FolderFile> file, DosAccess access,
                            std::string created) {
  for (std::size_t i = 0; i < open_.size(); ++i) {
    if (open_[i].file != nullptr) continue;
    open_[i] = OpenFile{.file = std::move(file), .access = access, .created = std::move(created)};
    return {.value = static_cast<std::uint16_t>(kFirstHandle + i), .error = 0};
  }
  return {.value = 0, .error = kDosTooManyOpenFiles};
}

std::optional<std::string> DosFiles::FindSaved(std::string_view name) const {
  if (save_ == nullptr) return std::nullopt;
  return save_->Find(name);
}

// Serves only to choose between errors 5 and 2 when a name to be renamed or deleted is not in the
// save folder.
bool DosFiles::InData(std::string_view name) const {
  return data_ != nullptr && data_->Find(name).has_value();
}

DosResult DosFiles::Log(FileRequest::Call call, std::string_view name, FileRequest::Place place,
                        const std::filesystem::path& host_path, DosResult result) {
  if (requests_ != nullptr) {
    // A call that failed reached nothing, whatever it had found.
    if (!result.ok()) place = FileRequest::Place::kRefused;
    requests_->push_back(
        {call, std::string(name), place, result.ok() ? host_path : std::filesystem::path{}});
  }
  return result;
}

std::filesystem::path DosFiles::HostPath(const Folder& folder, std::string_view name) {
  const fs::path root = folder.HostRoot();
  // An empty root is returned as it is; joining the name to it would give a relative path that
  // looks like a host file.
  return root.empty() ? root : root / name;
}

}  // namespace pp::platform
