#include "launcher/story_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "kit/story_translation.h"
#include "launcher/story_check.h"
#include "launcher/zip_archive.h"
#include "platform/dos_files.h"
#include "platform/fat12_image.h"
#include "platform/floppy_folder.h"
#include "platform/memory_folder.h"
#include "platform/real_folder.h"

namespace pp::launcher {
namespace {

namespace fs = std::filesystem;

// How far into --data the launcher looks for the story, and at how many folders at most, so
// that a folder such as a home directory given by mistake costs little.
constexpr int kMaxDepth = 4;
constexpr std::size_t kMaxFolders = 1000;
// A floppy image's file is read whole; no floppy is larger.
constexpr std::uintmax_t kMaxImageFileBytes = 2 * 1024 * 1024;

// The folders of a container, '/' between folders ("" is the top), each with its files' names.
using FolderNames = std::map<std::string, std::vector<std::string>>;

int Depth(const std::string& folder) {
  return folder.empty() ? 0 : 1 + static_cast<int>(std::count(folder.begin(), folder.end(), '/'));
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += " " + name;
  return text;
}

// The folder holding every start file, shallowest first and then by name; otherwise nullopt,
// and *error names what the nearest folder lacks.
std::optional<std::string> ChooseFolder(const FolderNames& folders, const std::string& shown,
                                        char adapter, std::string* error) {
  std::vector<std::string> order;
  for (const auto& [folder, names] : folders) order.push_back(folder);
  std::stable_sort(order.begin(), order.end(),
                   [](const std::string& a, const std::string& b) { return Depth(a) < Depth(b); });
  std::optional<std::string> nearest;
  std::vector<std::string> nearest_missing = StartFiles(adapter);
  for (const std::string& folder : order) {
    const std::vector<std::string> missing = MissingStartFiles(folders.at(folder), adapter);
    if (missing.empty()) return folder;
    if (!nearest || missing.size() < nearest_missing.size()) {
      nearest = folder;
      nearest_missing = missing;
    }
  }
  if (!nearest || nearest->empty()) {
    *error = shown + " is not a story data folder; missing:" + Joined(nearest_missing);
  } else {
    *error = shown + " holds no story data folder; the nearest, " + *nearest +
             ", is missing:" + Joined(nearest_missing);
  }
  return std::nullopt;
}

// Splits "A/B/FILE" into its folder "A/B" and name "FILE", and lists the folder and every
// folder above it.
void AddPath(const std::string& path, FolderNames* folders) {
  const std::size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
  (*folders)[folder].push_back(path.substr(slash == std::string::npos ? 0 : slash + 1));
  while (!folder.empty()) {
    const std::size_t up = folder.rfind('/');
    folder = up == std::string::npos ? "" : folder.substr(0, up);
    (*folders)[folder];
  }
}

bool OpenFolder(const fs::path& data, char adapter, StorySource* source, std::string* error) {
  if (MissingStartFiles(data, adapter).empty()) {
    source->data_dir = data;
    return true;
  }
  FolderNames folders;
  folders[""];
  std::error_code ec;
  fs::recursive_directory_iterator it(data, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const std::string relative = it->path().lexically_relative(data).generic_string();
    if (it->is_directory(ec)) {
      if (it.depth() + 1 >= kMaxDepth) it.disable_recursion_pending();
      if (folders.size() >= kMaxFolders) break;
      folders[relative];
    } else if (it->is_regular_file(ec)) {
      AddPath(relative, &folders);
    }
  }
  const std::optional<std::string> folder = ChooseFolder(folders, data.string(), adapter, error);
  if (!folder) return false;
  // The program's own lookup has the last word (a file may be there but unreadable).
  const fs::path chosen = data / *folder;
  const std::vector<std::string> missing = MissingStartFiles(chosen, adapter);
  if (!missing.empty()) {
    *error = chosen.string() + " is not a story data folder; missing:" + Joined(missing);
    return false;
  }
  source->data_dir = chosen;
  source->folder = *folder;
  return true;
}

// A translation's folder name as a language: a zip made on DOS has "FR" or "PT_BR" for the
// kit's "fr" and "pt_BR".
std::string LanguageFolder(std::string name) {
  const std::size_t underscore = std::min(name.find('_'), name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (i < underscore && c >= 'A' && c <= 'Z') name[i] = static_cast<char>(c - 'A' + 'a');
    if (i > underscore && c >= 'a' && c <= 'z') name[i] = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

bool OpenZip(const fs::path& data, char adapter, StorySource* source, std::string* error) {
  const std::unique_ptr<ZipArchive> zip = ZipArchive::Open(data, error);
  if (!zip) return false;
  FolderNames folders;
  folders[""];
  for (const ZipEntry& entry : zip->entries()) AddPath(entry.path, &folders);
  const std::optional<std::string> folder = ChooseFolder(folders, data.string(), adapter, error);
  if (!folder) return false;
  const std::string prefix = folder->empty() ? "" : *folder + "/";
  auto files = std::make_shared<platform::MemoryFiles>();
  std::map<std::string, std::shared_ptr<platform::MemoryFiles>> translations;
  std::uint64_t total = 0;
  for (const ZipEntry& entry : zip->entries()) {
    // Only the story folder's own files with names the program can open are unpacked, and
    // those of its translations' folders (LL/).
    if (entry.path.compare(0, prefix.size(), prefix) != 0) continue;
    std::string name = entry.path.substr(prefix.size());
    platform::MemoryFiles* into = files.get();
    if (const std::size_t slash = name.find('/'); slash != std::string::npos) {
      const std::string language = LanguageFolder(name.substr(0, slash));
      if (!kit::IsLanguageName(language)) continue;
      auto& translation = translations[language];
      if (!translation) translation = std::make_shared<platform::MemoryFiles>();
      into = translation.get();
      name = name.substr(slash + 1);
    }
    if (!platform::DosFiles::ValidName(name)) continue;
    // Read checks that an entry inflates to no more than it declares, so the declared sizes
    // bound what is unpacked.
    if (total + entry.size > kMaxStoryBytes) {
      *error = "the zip " + data.string() + " is refused: its story would unpack to more than " +
               std::to_string(kMaxStoryBytes >> 20) + " MB";
      return false;
    }
    std::vector<std::uint8_t> contents;
    if (!zip->Read(entry, kMaxStoryFileBytes, &contents, error)) {
      *error = "the zip " + data.string() + " is refused: " + *error;
      return false;
    }
    total += contents.size();
    (*into)[name] = std::move(contents);
  }
  for (auto& [language, translation] : translations) {
    source->translations[language] = std::move(translation);
  }
  source->data_folder = [files = std::shared_ptr<const platform::MemoryFiles>(std::move(files))] {
    return std::make_unique<platform::MemoryFolder>(files);
  };
  source->folder = *folder;
  return true;
}

bool OpenFloppyImage(const fs::path& data, char adapter, StorySource* source, std::string* error) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(data, ec);
  if (ec || !fs::is_regular_file(data, ec)) {
    *error = "cannot read the floppy image " + data.string();
    return false;
  }
  if (size > kMaxImageFileBytes) {
    *error = data.string() + " is not a floppy image: " + std::to_string(size) +
             " bytes, more than any floppy holds";
    return false;
  }
  std::ifstream in(data, std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  auto image = platform::Fat12Image::Open(std::move(bytes), error);
  if (!image) {
    *error = data.string() + ": " + *error;
    return false;
  }
  // The folders, breadth first from the top, with their entries.
  FolderNames folders;
  std::map<std::string, std::vector<platform::FatEntry>> entries;
  std::vector<std::pair<std::string, std::optional<platform::FatEntry>>> queue = {{"", {}}};
  for (std::size_t i = 0; i < queue.size() && i < kMaxFolders; ++i) {
    const auto [folder, directory] = queue[i];
    std::vector<platform::FatEntry> listed;
    if (!image->List(directory ? &*directory : nullptr, &listed, error)) {
      *error = data.string() + ": " + *error;
      return false;
    }
    folders[folder];
    for (const platform::FatEntry& entry : listed) {
      const std::string path = folder.empty() ? entry.name : folder + "/" + entry.name;
      if (!entry.directory) {
        folders[folder].push_back(entry.name);
        entries[folder].push_back(entry);
      } else if (Depth(path) < kMaxDepth) {
        queue.emplace_back(path, entry);
      }
    }
  }
  const std::optional<std::string> folder = ChooseFolder(folders, data.string(), adapter, error);
  if (!folder) return false;
  // Made once here so that a damaged file is found before the game starts.
  std::shared_ptr<const platform::Fat12Image> disk =
      std::make_shared<const platform::Fat12Image>(std::move(*image));
  std::vector<platform::FatEntry> files;
  for (const platform::FatEntry& entry : entries[*folder]) {
    if (platform::DosFiles::ValidName(entry.name)) files.push_back(entry);
  }
  if (!platform::FloppyFolder::Make(disk, files, error)) {
    *error = data.string() + ": " + *error;
    return false;
  }
  source->data_folder = [disk, files] {
    std::string unused;
    return platform::FloppyFolder::Make(disk, files, &unused);
  };
  source->folder = *folder;
  return true;
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

DataKind DataKindOf(const fs::path& data) {
  std::error_code ec;
  if (fs::is_directory(data, ec)) {
    return fs::is_regular_file(data / "story.toml", ec) ? DataKind::kSourceFolder
                                                        : DataKind::kFolder;
  }
  if (!fs::exists(data, ec)) return DataKind::kNone;
  const std::string extension = Lower(data.extension().string());
  if (extension == ".zip") return DataKind::kZip;
  if (extension == ".img" || extension == ".ima") return DataKind::kFloppyImage;
  return DataKind::kNone;
}

std::unique_ptr<platform::Folder> OpenDataFolder(const StorySource& source) {
  if (source.data_folder) return source.data_folder();
  return std::make_unique<platform::RealFolder>(source.data_dir);
}

bool OpenStorySource(const fs::path& data, char adapter, StorySource* source, std::string* error) {
  *source = StorySource{};
  switch (DataKindOf(data)) {
    case DataKind::kFolder:
      // Else an unreadable folder would seem to lack every file.
      if (::access(data.c_str(), R_OK | X_OK) != 0) {
        *error = "cannot read the data folder " + data.string() + ": " + std::strerror(errno);
        return false;
      }
      return OpenFolder(data, adapter, source, error);
    case DataKind::kZip:
      return OpenZip(data, adapter, source, error);
    case DataKind::kFloppyImage:
      return OpenFloppyImage(data, adapter, source, error);
    case DataKind::kSourceFolder:
      *error = data.string() + " holds a story's sources; the launcher builds them";
      return false;
    case DataKind::kNone:
      break;
  }
  std::error_code ec;
  *error = fs::exists(data, ec)
               ? data.string() + " is not a folder, a .zip or a floppy image (.img, .ima)"
               : "no such folder or file: " + data.string();
  return false;
}

bool ChooseStory(const fs::path& data, const fs::path& save_dir, char adapter, bool check_start,
                 StorySource* source, std::ostream& log) {
  // The data folder is read-only to the game, so saves and the checkpoint could never be
  // written there; refuse rather than lose every save.
  const auto refuse_same_folder = [&](const fs::path& data_dir) {
    std::error_code ec;
    if (!fs::equivalent(data_dir, save_dir, ec)) return false;
    log << "panelplay: the save folder must not be the data folder (" << save_dir.string()
        << "); choose another with --save-dir\n";
    return true;
  };
  const bool folder = DataKindOf(data) == DataKind::kFolder;
  if (folder && refuse_same_folder(data)) return false;
  if (folder && !check_start) {
    *source = StorySource{};
    source->data_dir = data;
    return true;
  }
  std::string error;
  if (!OpenStorySource(data, adapter, source, &error)) {
    log << "panelplay: " << error << "\n";
    return false;
  }
  if (source->folder.empty()) return true;
  log << "panelplay: playing the story in " << source->folder << " of " << data.string() << "\n";
  return source->data_dir.empty() || !refuse_same_folder(source->data_dir);
}

}  // namespace pp::launcher
