#pragma once
// What a front end shows of the ten save slots: each slot's episode and when it was saved, read
// from the saved game's own bytes, and a small picture of the screen kept beside it. Nothing here
// touches files, so a page that keeps its saves elsewhere can use it as the desktop does.
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>

#include "host/scan_out.h"

namespace pp::slots {

inline constexpr int kSlots = 10;
// The kept picture: the whole screen at 4:3, small enough for a list of ten.
inline constexpr int kThumbnailWidth = 160;
inline constexpr int kThumbnailHeight = 120;

struct SlotInfo {
  int slot = 0;
  bool used = false;      // a saved game of the right size is there
  int episode = 0;        // its episode, 0 to 6
  std::string saved_at;   // "2026-12-25 06:30", local time; empty when unknown
  host::Frame thumbnail;  // empty when no picture is kept
};

// The game's own name of a slot's saved game, and the name of the picture kept beside it.
std::string SavedGameName(int slot);
std::string ThumbnailName(int slot);

// The episode of a saved game; nothing unless the bytes are a whole saved game with an episode
// the story has.
std::optional<int> SavedGameEpisode(std::span<const std::uint8_t> bytes);
// "YYYY-MM-DD HH:MM" in local time.
std::string SavedAtText(std::time_t when);
// The screen shrunk to the thumbnail's size, each pixel the average of the pixels it covers, so
// the dithered shades of the 640-pixel adapters come out as the shades they stand for.
host::Frame MakeThumbnail(const host::Frame& screen);

}  // namespace pp::slots
