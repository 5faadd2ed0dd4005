#pragma once
// --watch: a story's source folder looked at now and then; when a file in it changes, the
// sources are built again and the episode being played restarts at its checkpoint on the new
// data with the moves made since replayed (frame/restart.h), or the build's errors are shown in
// the window while the old data plays on.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "platform/machine.h"

namespace pp::launcher {

// Thrown through the engine from the host's input pump when rebuilt data is in place: the
// launcher catches it and restarts the episode at its checkpoint, replaying the moves since.
struct SourcesRebuilt {};

// What the folder's files are now: each file's size and time of change, by path.
using SourceFingerprint =
    std::map<std::filesystem::path, std::pair<std::uintmax_t, std::filesystem::file_time_type>>;
SourceFingerprint FingerprintOf(const std::filesystem::path& folder);

class SourceWatch {
 public:
  using Clock = std::chrono::steady_clock;
  // Looks at most every `interval`; a change is acted on once the files have kept still for one
  // more look, so that an editor's save in several writes is built once, whole.
  explicit SourceWatch(std::filesystem::path folder,
                       Clock::duration interval = std::chrono::milliseconds(250));

  // True once per change of the folder's files, when it has settled.
  bool Changed(Clock::time_point now);
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  Clock::duration interval_;
  Clock::time_point next_look_;
  SourceFingerprint built_;
  std::optional<SourceFingerprint> seen_;
};

// The desktop's watch (DesktopOptions::watch) over the folder: on a settled change it builds the
// sources again, its messages to log; a failed build gives them as the note to show, a good one
// puts the new data in the machine's data folder and throws SourcesRebuilt. After the restart
// the next call gives RebuiltNote's note, which a call a few seconds later takes away. With a
// language (--language), the rebuilt story plays in its translation into it, if it has one.
std::function<std::optional<std::string>()> WatchCallback(SourceWatch& watch,
                                                          platform::Machine& machine,
                                                          std::ostream& log,
                                                          std::string language = {});
// The note a good rebuild shows: that it happened, and the build's warnings, if any.
std::string RebuiltNote(const std::string& build_messages);

// Runs `start` (the program from its entry) and, each time a rebuild unwinds it, `restart`.
[[noreturn]] void RestartOnRebuild(const std::function<void()>& start,
                                   const std::function<void()>& restart);

}  // namespace pp::launcher
