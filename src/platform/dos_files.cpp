#include "platform/dos_files.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <utility>
#include <vector>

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

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Upper(x) == Upper(y); });
}

// The characters DOS allows in a file name besides letters and digits.
bool NameChar(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

bool NamePart(std::string_view part, std::size_t max_chars) {
  return !part.empty() && part.size() <= max_chars &&
         std::all_of(part.begin(), part.end(), NameChar);
}

// What DOS answers for a name it can't use: a path that leads nowhere, or no such file.
std::uint16_t InvalidNameError(std::string_view name) {
  const bool path_like = name.find_first_of("\\/:") != std::string_view::npos ||
                         name.find("..") != std::string_view::npos;
  return path_like ? kDosPathNotFound : kDosFileNotFound;
}

// Whether the fault list names the file.
bool Listed(const std::vector<std::string>& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(),
                     [name](const std::string& listed) { return SameName(listed, name); });
}

bool IsSymlink(const fs::path& path) {
  std::error_code ec;
  return fs::is_symlink(path, ec);
}

}  // namespace

DosFiles::DosFiles(Clock& clock, std::filesystem::path data_dir, std::filesystem::path save_dir,
                   std::shared_ptr<const MemoryFolder> data_files)
    : clock_(clock),
      data_dir_(std::move(data_dir)),
      save_dir_(std::move(save_dir)),
      data_files_(std::move(data_files)) {}

DosFiles::~DosFiles() {
  for (OpenFile& entry : open_) {
    if (entry.file != nullptr) std::fclose(entry.file);
  }
}

bool DosFiles::ValidName(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  if (!NamePart(base, kBaseChars)) return false;
  if (dot != std::string_view::npos && !NamePart(name.substr(dot + 1), kExtensionChars)) {
    return false;
  }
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
  if (Listed(faults_.fail_open, name)) return Log(kCall, name, Place::kRefused, {}, denied);
  const bool writing = access != DosAccess::kRead;
  if (const auto saved = Find(save_dir_, name)) {
    if (writing && (IsSymlink(*saved) || SaveDirIsDataDir() || faults_.read_only_save)) {
      return Log(kCall, name, Place::kRefused, {}, denied);
    }
    std::FILE* file = std::fopen(saved->c_str(), writing ? "r+b" : "rb");
    if (file == nullptr) return Log(kCall, name, Place::kRefused, {}, denied);
    return Log(kCall, name, Place::kSaveFolder, *saved, Install(file, access, name));
  }
  if (data_files_ != nullptr) {
    const std::vector<std::uint8_t>* contents = FindMemory(name);
    if (contents == nullptr) {
      return Log(kCall, name, Place::kRefused, {}, {.value = 0, .error = kDosFileNotFound});
    }
    if (writing) return Log(kCall, name, Place::kRefused, {}, denied);
    return Log(kCall, name, Place::kMemoryFolder, {}, InstallMemory(*contents));
  }
  if (const auto data = Find(data_dir_, name)) {
    // The story data is read-only.
    if (writing) return Log(kCall, name, Place::kRefused, {}, denied);
    std::FILE* file = std::fopen(data->c_str(), "rb");
    if (file == nullptr) return Log(kCall, name, Place::kRefused, {}, denied);
    return Log(kCall, name, Place::kDataFolder, *data, Install(file, access, name));
  }
  return Log(kCall, name, Place::kRefused, {}, {.value = 0, .error = kDosFileNotFound});
}

DosResult DosFiles::Create(std::string_view name) {
  using Place = FileRequest::Place;
  constexpr FileRequest::Call kCall = FileRequest::Call::kCreate;
  Call();
  if (!ValidName(name)) {
    return Log(kCall, name, Place::kRefused, {}, {.value = 0, .error = InvalidNameError(name)});
  }
  if (save_dir_.empty()) {
    return Log(kCall, name, Place::kRefused, {}, {.value = 0, .error = kDosPathNotFound});
  }
  const DosResult denied{.value = 0, .error = kDosAccessDenied};
  if (SaveDirIsDataDir() || faults_.read_only_save || Listed(faults_.fail_create, name)) {
    return Log(kCall, name, Place::kRefused, {}, denied);
  }
  // A full table must not cost the old file its contents.
  if (std::all_of(open_.begin(), open_.end(), [](const OpenFile& e) { return e.open(); })) {
    return Log(kCall, name, Place::kRefused, {}, {.value = 0, .error = kDosTooManyOpenFiles});
  }
  std::error_code ec;
  fs::create_directories(save_dir_, ec);
  fs::path path = save_dir_ / std::string(name);
  if (const auto existing = Find(save_dir_, name)) {
    if (IsSymlink(*existing)) return Log(kCall, name, Place::kRefused, {}, denied);
    path = *existing;
  }
  std::FILE* file = std::fopen(path.c_str(), "w+b");
  if (file == nullptr) return Log(kCall, name, Place::kRefused, {}, denied);
  return Log(kCall, name, Place::kSaveFolder, path, Install(file, DosAccess::kReadWrite, name));
}

DosResult DosFiles::Read(std::uint16_t handle, std::span<std::uint8_t> destination) {
  Call();
  OpenFile* entry = Entry(handle);
  if (entry == nullptr) return {.value = 0, .error = kDosInvalidHandle};
  if (entry->access == DosAccess::kWrite) return {.value = 0, .error = kDosAccessDenied};
  if (entry->memory != nullptr) {
    const std::size_t left =
        entry->memory->size() - std::min(entry->position, entry->memory->size());
    const std::size_t count = std::min({destination.size(), kMaxTransfer, left});
    std::copy_n(entry->memory->begin() + static_cast<std::ptrdiff_t>(entry->position), count,
                destination.begin());
    entry->position += count;
    return {.value = static_cast<std::uint16_t>(count), .error = 0};
  }
  // An update stream needs a seek between a write and a read.
  std::fseek(entry->file, 0, SEEK_CUR);
  const std::size_t wanted = std::min(destination.size(), kMaxTransfer);
  const std::size_t count = std::fread(destination.data(), 1, wanted, entry->file);
  return {.value = static_cast<std::uint16_t>(count), .error = 0};
}

DosResult DosFiles::Write(std::uint16_t handle, std::span<const std::uint8_t> source) {
  Call();
  OpenFile* entry = Entry(handle);
  if (entry == nullptr) return {.value = 0, .error = kDosInvalidHandle};
  if (entry->access == DosAccess::kRead) return {.value = 0, .error = kDosAccessDenied};
  if (faults_.read_only_save) return {.value = 0, .error = kDosAccessDenied};
  std::fseek(entry->file, 0, SEEK_CUR);
  std::size_t wanted = std::min(source.size(), kMaxTransfer);
  if (entry->half_write) wanted /= 2;
  if (faults_.free_bytes)
    wanted = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, *faults_.free_bytes));
  const std::size_t count = std::fwrite(source.data(), 1, wanted, entry->file);
  if (faults_.free_bytes) *faults_.free_bytes -= count;
  return {.value = static_cast<std::uint16_t>(count), .error = 0};
}

DosResult DosFiles::Close(std::uint16_t handle) {
  Call();
  OpenFile* entry = Entry(handle);
  if (entry == nullptr) return {.value = 0, .error = kDosInvalidHandle};
  if (entry->file != nullptr) std::fclose(entry->file);
  *entry = OpenFile{};
  return {};
}

DosResult DosFiles::Rename(std::string_view from, std::string_view to) {
  Call();
  fs::path source_path;
  const DosResult result = RenameInSaveFolder(from, to, source_path);
  // Both names are asked for: the source, then the name it takes.
  constexpr FileRequest::Call kCall = FileRequest::Call::kRename;
  constexpr FileRequest::Place kPlace = FileRequest::Place::kSaveFolder;
  Log(kCall, from, kPlace, source_path, result);
  return Log(kCall, to, kPlace, save_dir_ / std::string(to), result);
}

DosResult DosFiles::RenameInSaveFolder(std::string_view from, std::string_view to,
                                       std::filesystem::path& source_path) {
  if (!ValidName(from)) return {.value = 0, .error = InvalidNameError(from)};
  if (!ValidName(to)) return {.value = 0, .error = InvalidNameError(to)};
  const auto source = Find(save_dir_, from);
  if (!source) {
    return {.value = 0, .error = InData(from) ? kDosAccessDenied : kDosFileNotFound};
  }
  if (SaveDirIsDataDir() || faults_.read_only_save || Listed(faults_.fail_rename, from) ||
      Listed(faults_.fail_rename, to)) {
    return {.value = 0, .error = kDosAccessDenied};
  }
  // DOS won't rename over another file; a change of case alone names the same file.
  const auto target = Find(save_dir_, to);
  if (target && *target != *source) return {.value = 0, .error = kDosAccessDenied};
  std::error_code ec;
  fs::rename(*source, save_dir_ / std::string(to), ec);
  if (ec) return {.value = 0, .error = kDosAccessDenied};
  source_path = *source;
  return {};
}

DosResult DosFiles::Delete(std::string_view name) {
  using Place = FileRequest::Place;
  constexpr FileRequest::Call kCall = FileRequest::Call::kDelete;
  Call();
  if (!ValidName(name)) {
    return Log(kCall, name, Place::kRefused, {}, {.value = 0, .error = InvalidNameError(name)});
  }
  const auto saved = Find(save_dir_, name);
  if (!saved) {
    return Log(kCall, name, Place::kRefused, {},
               {.value = 0, .error = InData(name) ? kDosAccessDenied : kDosFileNotFound});
  }
  const DosResult denied{.value = 0, .error = kDosAccessDenied};
  if (SaveDirIsDataDir() || faults_.read_only_save) {
    return Log(kCall, name, Place::kRefused, {}, denied);
  }
  std::error_code ec;
  fs::remove(*saved, ec);
  if (ec) return Log(kCall, name, Place::kRefused, {}, denied);
  return Log(kCall, name, Place::kSaveFolder, *saved, {});
}

void DosFiles::Call() {
  if (clock_.InInterrupt()) return;
  clock_.Advance(kCallCost);
  clock_.DeliveryPoint();
}

std::optional<std::filesystem::path> DosFiles::Find(const std::filesystem::path& dir,
                                                    std::string_view name) {
  if (dir.empty()) return std::nullopt;
  std::vector<fs::path> matches;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    const std::string entry_name = it->path().filename().string();
    if (!SameName(entry_name, name)) continue;
    // Where the host folder holds several spellings, the exact one wins.
    if (entry_name == name) return it->path();
    matches.push_back(it->path());
  }
  if (matches.empty()) return std::nullopt;
  // Directory order is the host's; the first spelling in byte order keeps runs repeatable.
  return *std::min_element(matches.begin(), matches.end());
}

DosFiles::OpenFile* DosFiles::Entry(std::uint16_t handle) {
  if (handle < kFirstHandle || std::size_t{handle} - kFirstHandle >= open_.size()) return nullptr;
  OpenFile& entry = open_[handle - kFirstHandle];
  return entry.open() ? &entry : nullptr;
}

DosResult DosFiles::Install(std::FILE* file, DosAccess access, std::string_view name) {
  for (std::size_t i = 0; i < open_.size(); ++i) {
    if (open_[i].open()) continue;
    open_[i] =
        OpenFile{.file = file, .access = access, .half_write = Listed(faults_.half_write, name)};
    return {.value = static_cast<std::uint16_t>(kFirstHandle + i), .error = 0};
  }
  std::fclose(file);
  return {.value = 0, .error = kDosTooManyOpenFiles};
}

DosResult DosFiles::InstallMemory(const std::vector<std::uint8_t>& contents) {
  for (std::size_t i = 0; i < open_.size(); ++i) {
    if (open_[i].open()) continue;
    open_[i] = OpenFile{.memory = &contents, .access = DosAccess::kRead};
    return {.value = static_cast<std::uint16_t>(kFirstHandle + i), .error = 0};
  }
  return {.value = 0, .error = kDosTooManyOpenFiles};
}

const std::vector<std::uint8_t>* DosFiles::FindMemory(std::string_view name) const {
  if (data_files_ == nullptr) return nullptr;
  // The exact spelling first, then the first other spelling in byte order, as on disk.
  if (const auto exact = data_files_->find(std::string(name)); exact != data_files_->end()) {
    return &exact->second;
  }
  for (const auto& [file_name, contents] : *data_files_) {
    if (SameName(file_name, name)) return &contents;
  }
  return nullptr;
}

bool DosFiles::InData(std::string_view name) const {
  if (data_files_ != nullptr) return FindMemory(name) != nullptr;
  return Find(data_dir_, name).has_value();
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

bool DosFiles::SaveDirIsDataDir() const {
  if (data_files_ != nullptr || save_dir_.empty() || data_dir_.empty()) return false;
  std::error_code ec;
  return fs::equivalent(save_dir_, data_dir_, ec);
}

}  // namespace pp::platform
