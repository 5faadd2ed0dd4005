#include "launcher/episode_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <system_error>

#include "command_line/printable.h"
#include "format/file_names.h"
#include "launcher/story_check.h"
#include "launcher/story_file_check.h"

namespace pp::launcher {
namespace {

// The episode digit runs to 9; a story has seven episodes at most.
constexpr int kLastEpisodeDigit = 9;

// What a name in the host folder is when it is no regular file ("a folder", "a device"...), or
// empty when the folder holds nothing of that name. The folder lists regular files only, so a
// name linked to /dev/zero would otherwise be called missing.
std::string OtherKindOf(const platform::Folder& data, const std::string& name) {
  const std::filesystem::path root = data.HostRoot();
  if (root.empty()) return {};
  std::error_code ec;
  for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!platform::SameName(it->path().filename().string(), name)) continue;
    // The link's target decides, as an open would follow it; lstat only for a dangling one.
    struct stat st {};
    if (::stat(it->path().c_str(), &st) != 0) return "a link to nothing";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  }
  return {};
}

// Reads what the engine would read of the file and names what is wrong with it.
void CheckContents(platform::FolderFile& file, const std::string& name, FileProblems* problems) {
  const std::optional<std::vector<std::uint8_t>> bytes = ReadStart(file, StoryFileReadBytes(name));
  if (!bytes) {
    problems->faults.push_back(name + ": cannot be read");
    return;
  }
  const std::string fault = StoryFileFault(name, *bytes);
  if (!fault.empty()) problems->faults.push_back(name + ": " + fault);
}

// Sorts a file the folder holds into opened, denied or faulty; false when the folder lacks it.
bool Probe(platform::Folder& data, const std::string& name, FileProblems* problems) {
  const std::optional<std::string> found = data.Find(name);
  if (!found) {
    const std::string kind = OtherKindOf(data, name);
    if (kind.empty()) return false;
    problems->not_regular.push_back(name + " (" + kind + ")");
    return true;
  }
  platform::FolderOpen opened = data.Open(*found, false);
  if (opened.file == nullptr) {
    problems->denied.push_back(name);
  } else {
    CheckContents(*opened.file, name, problems);
    opened.file->Close();
  }
  return true;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += " " + name;
  return text;
}

}  // namespace

FileProblems EpisodeFileProblems(platform::Folder& data, char adapter) {
  FileProblems problems;
  for (const std::string& name : StartFiles(adapter)) {
    if (!Probe(data, name, &problems)) problems.missing.push_back(name);
  }
  for (int episode = 1; episode <= kLastEpisodeDigit; ++episode) {
    std::vector<std::string> lacking;
    for (const NumberedName& file : kEpisodeFileNames) {
      const std::string name = file.With(episode).data();
      if (!Probe(data, name, &problems)) lacking.push_back(name);
    }
    // No file at all: the story ends before this episode.
    if (lacking.size() == kEpisodeFileNames.size()) break;
    problems.missing.insert(problems.missing.end(), lacking.begin(), lacking.end());
  }
  return problems;
}

std::string DescribeProblems(const FileProblems& problems) {
  std::string text;
  if (!problems.missing.empty()) text = "missing:" + Joined(problems.missing);
  if (!problems.denied.empty()) {
    if (!text.empty()) text += "; ";
    text += "permission denied:" + Joined(problems.denied);
  }
  if (!problems.not_regular.empty()) {
    if (!text.empty()) text += "; ";
    text += "not a regular file:" + Joined(problems.not_regular);
  }
  for (const std::string& fault : problems.faults) {
    if (!text.empty()) text += "; ";
    text += fault;
  }
  return text;
}

bool CheckEpisodeFiles(const StorySource& source, const std::filesystem::path& data, char adapter,
                       std::ostream& log) {
  const std::unique_ptr<platform::Folder> folder = OpenDataFolder(source);
  const FileProblems problems = EpisodeFileProblems(*folder, adapter);
  if (problems.empty()) return true;
  const std::string inside = source.folder.empty() ? "" : " (in " + source.folder + ")";
  log << "panelplay: the story in " << Printable(data.string()) << inside
      << " cannot be played to its end; " << DescribeProblems(problems) << "\n";
  return false;
}

}  // namespace pp::launcher
