#include "launcher/episode_files.h"

#include <algorithm>
#include <memory>

#include "command_line/printable.h"
#include "format/file_names.h"
#include "launcher/story_check.h"
#include "platform/real_folder.h"

namespace pp::launcher {
namespace {

// The episode digit runs to 9; a story has seven episodes at most.
constexpr int kLastEpisodeDigit = 9;

// Sorts a file the folder holds into opened or denied; false when the folder lacks it.
bool Probe(platform::Folder& data, const std::string& name, FileProblems* problems) {
  const std::optional<std::string> found = data.Find(name);
  if (!found) return false;
  platform::FolderOpen opened = data.Open(*found, false);
  if (opened.file == nullptr) {
    problems->denied.push_back(name);
  } else {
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
  return text;
}

bool CheckEpisodeFiles(const StorySource& source, const std::filesystem::path& data, char adapter,
                       std::ostream& log) {
  std::unique_ptr<platform::Folder> folder;
  if (source.data_folder) {
    folder = source.data_folder();
  } else {
    folder = std::make_unique<platform::RealFolder>(source.data_dir);
  }
  const FileProblems problems = EpisodeFileProblems(*folder, adapter);
  if (problems.empty()) return true;
  const std::string inside = source.folder.empty() ? "" : " (in " + source.folder + ")";
  log << "panelplay: the story in " << Printable(data.string()) << inside
      << " cannot be played to its end; " << DescribeProblems(problems) << "\n";
  return false;
}

}  // namespace pp::launcher
