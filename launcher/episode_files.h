#pragma once
// What the launcher checks before play: every file each episode of the story needs, so that a
// file missing, unreadable or cut short in a later episode is named at the start rather than ending
// the story there without a word. An episode with none of its files is where the story ends, as the
// program ends it; one with some of them must have all.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "launcher/story_source.h"
#include "platform/folder.h"

namespace pp::launcher {

struct FileProblems {
  std::vector<std::string> missing;
  std::vector<std::string> denied;
  // "texte0.bin (a device)": names there that are no regular file.
  std::vector<std::string> not_regular;
  // "texte0.bin: empty, shorter than its 5-byte header": files the engine would read short.
  std::vector<std::string> faults;
  bool empty() const {
    return missing.empty() && denied.empty() && not_regular.empty() && faults.empty();
  }
};

// The files of the start (for the adapter with this letter) and of every later episode that the
// data folder lacks, will not open for reading, holds as something other than a regular file, or
// holds with less in them than the engine reads (see story_file_check.h).
FileProblems EpisodeFileProblems(platform::Folder& data, char adapter);

// "missing: a b; permission denied: c; not a regular file: d (a device); e: empty, ...".
std::string DescribeProblems(const FileProblems& problems);

// The launcher's check of the story `source` found in `data`: true when every episode's files
// can be read, else false after naming the others on `log`.
bool CheckEpisodeFiles(const StorySource& source, const std::filesystem::path& data, char adapter,
                       std::ostream& log);

}  // namespace pp::launcher
