#pragma once
// The core's save state: a versioned header, the save folder's files as the game found them at
// its start, and the log of every input since, in a fixed size. The engine's place in its own code
// cannot be written down, so a state is loaded by playing its inputs again, from a moment the
// running game kept of the same history (CoreGame's moments, matched by the history digests
// below) or else from the start, at machine speed; the header's digest says whether that came
// out where the recording stood.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "libretro/core_game.h"
#include "platform/memory_folder.h"

namespace pp::libretro {

// Inputs a state holds: hours of play (a key, a tap or a change of stick is one).
inline constexpr std::size_t kMaxLoggedInputs = 32768;
// The save folder's files at the start: ten slots, the checkpoint and room to spare. Only names
// the game can open (8.3) are kept.
inline constexpr std::size_t kMaxStartFiles = 32;
inline constexpr std::size_t kMaxStartFileBytes = 64 * 1024;
// Raised whenever the layout changes.
inline constexpr std::uint32_t kStateFormat = 1;

struct LoggedInput {
  std::uint32_t frame = 0;
  InputEvent event;
  friend bool operator==(const LoggedInput&, const LoggedInput&) = default;
};

struct StateLog {
  // The engine's build and the story played, as digests (StoryDigest, BuildDigest).
  std::uint64_t build = 0;
  std::uint64_t story = 0;
  std::uint32_t frames = 0;
  std::uint64_t digest = 0;
  platform::MemoryFiles start_files;
  std::vector<LoggedInput> inputs;
};

// The files of `folder` a game may open, as a state keeps them; false when they do not fit.
bool StartFiles(const std::filesystem::path& folder, platform::MemoryFiles* files);

std::uint64_t TextDigest(std::string_view text);

// A digest of a game's history: where it started (the files of its save folder), then each
// input given, in order, with its frame. Two games of the same history are in the same state.
std::uint64_t HistoryStart(const platform::MemoryFiles& start_files);
std::uint64_t HistoryAfter(std::uint64_t history, const LoggedInput& input);
// The histories of `log` from `start` (HistoryStart of its files), as its inputs are given.
class LogHistories {
 public:
  LogHistories(const StateLog& log, std::uint64_t start);
  // Up to the end of `frame`: its inputs of that frame and before.
  std::uint64_t Through(std::uint32_t frame) const;

 private:
  const StateLog& log_;
  std::vector<std::uint64_t> after_;  // [i]: after the first i inputs
};

// Every state has this many bytes.
std::size_t StateSize();
// False when the log or the files do not fit.
bool WriteState(const StateLog& log, std::span<std::uint8_t> out);

enum class StateError : std::uint8_t { kNone, kNotAState, kOtherBuild, kOtherStory, kDamaged };
// Reads a state written for `build` and `story`; nothing is set unless it is whole and theirs.
StateError ReadState(std::span<const std::uint8_t> in, std::uint64_t build, std::uint64_t story,
                     StateLog* log);

}  // namespace pp::libretro
