/*
 * Notices edits to a story's sources and restarts the play on the rebuilt data. The callback polls
 * SourceWatch, which compares fingerprints of the folder; on a settled change it builds the
 * sources, swaps the machine's data folder and throws SourcesRebuilt. RestartOnRebuild catches
 * that and runs the restart. The note about the rebuild is stored before the throw, in state that
 * outlives it, and shown by the next call.
 */
#include "launcher/source_watch.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <system_error>

#include "launcher/source_story.h"
#include "launcher/story_language.h"
#include "platform/memory_folder.h"

namespace pp::launcher {

namespace fs = std::filesystem;

SourceFingerprint FingerprintOf(const fs::path& folder) {
  SourceFingerprint out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Editors keep their swap and backup files beside the sources, hidden or with a tilde.
    const std::string name = it->path().filename().string();
    if (name.starts_with(".") || name.ends_with("~")) {
      // Skipping a hidden folder's entry is not enough: without this the walk would still go down
      // into it.
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(ec)) continue;
    std::error_code size_ec;
    std::error_code time_ec;
    const std::uintmax_t size = it->file_size(size_ec);
    const fs::file_time_type time = it->last_write_time(time_ec);
    // A file that vanishes between the listing and these calls is left out, so it counts as
    // removed.
    if (!size_ec && !time_ec) out[fs::relative(it->path(), folder, ec)] = {size, time};
  }
  return out;
}

// The first fingerprint reads folder_, since the parameter has been moved from; folder_ must stay
// declared before built_.
SourceWatch::SourceWatch(fs::path folder, Clock::duration interval)
    : folder_(std::move(folder)), interval_(interval), built_(FingerprintOf(folder_)) {}

bool SourceWatch::Changed(Clock::time_point now) {
  if (now < next_look_) return false;
  next_look_ = now + interval_;
  SourceFingerprint current = FingerprintOf(folder_);
  // An edit undone before it settled leaves nothing to build.
  if (current == built_) {
    seen_.reset();
    return false;
  }
  // Changed since the build: act once it reads the same twice.
  const bool settled = seen_ && *seen_ == current;
  // With looks at 0, 250 and 500 ms, a file that changes before the first two reads the same at
  // the third, which gives true.
  seen_ = std::move(current);
  if (!settled) return false;
  // Set before the build is tried, so sources that fail to build are not built again until they
  // change once more.
  built_ = *seen_;
  seen_.reset();
  return true;
}

std::string RebuiltNote(const std::string& messages) {
  std::string warnings;
  int count = 0;
  std::size_t begin = 0;
  while (begin < messages.size()) {
    // The last line may lack its newline; the minimum then ends it at the end of the text.
    const std::size_t end = std::min(messages.find('\n', begin), messages.size());
    const std::string line = messages.substr(begin, end - begin);
    if (line.find(": warning: ") != std::string::npos) {
      warnings += "\n" + line;
      ++count;
    }
    begin = end + 1;
  }
  if (count == 0) return "Rebuilt; the play goes on where it was.";
  return "Rebuilt, with " + std::to_string(count) + (count == 1 ? " warning:" : " warnings:") +
         warnings;
}

std::function<std::optional<std::string>()> WatchCallback(SourceWatch& watch,
                                                          platform::Machine& machine,
                                                          std::ostream& log, std::string language) {
  // After a restart the next call shows the rebuild's note, and a later one takes it away.
  struct Note {
    std::optional<std::string> next;
    std::optional<SourceWatch::Clock::time_point> clear_at;
  };
  // Copies of the returned function share this one state. The watch, the machine and the log are
  // held by reference and must outlive them all.
  auto note = std::make_shared<Note>();
  return [&watch, &machine, &log, note, language]() -> std::optional<std::string> {
    const SourceWatch::Clock::time_point now = SourceWatch::Clock::now();
    if (note->next) {
      std::optional<std::string> shown = std::move(note->next);
      note->next.reset();
      // Long enough to read; a warning more, a second more.
      const auto lines = std::count(shown->begin(), shown->end(), '\n');
      // No warnings give 2.5 seconds and three give 5.5; the count is capped at four, so 6.5 is
      // the longest.
      note->clear_at = now + std::chrono::milliseconds(2500 + 1000 * std::min<long>(lines, 4));
      return shown;
    }
    if (note->clear_at && now >= *note->clear_at) {
      note->clear_at.reset();
      // An empty string takes the note away, whereas nullopt leaves the window as it is.
      return std::string();
    }
    if (!watch.Changed(now)) return std::nullopt;
    std::ostringstream messages;
    std::optional<SourceStory> rebuilt = BuildSourceStory(watch.folder(), messages);
    log << messages.str();
    if (!rebuilt) {
      // Cancels an earlier note's timer, which would otherwise wipe the build errors too soon.
      note->clear_at.reset();
      std::string text = messages.str();
      while (!text.empty() && text.back() == '\n') text.pop_back();
      return "The sources do not build; the old story plays on.\n" + text;
    }
    log << "panelplay: rebuilt " << watch.folder().string() << "\n";
    // The new data and the note must both be in place before the throw, as nothing after it runs.
    machine.files.SetDataFolder(SourceStoryFolder(*rebuilt, language));
    note->next = RebuiltNote(messages.str());
    throw SourcesRebuilt{};
  };
}

void RestartOnRebuild(const std::function<void()>& start, const std::function<void()>& restart) {
  for (bool again = false;; again = true) {
    try {
      // Inside the try, so that a rebuild during the restart itself is caught too and begins
      // another. Other exceptions pass through.
      if (again) restart();
      start();
    } catch (const SourcesRebuilt&) {
    }
  }
}

}  // namespace pp::launcher
