/*
 * Works out a slot's file names, episode, date text and thumbnail from values handed in. The saved
 * game's name is the base of the picture's name, so the two stay paired.
 */
#include "slots/slot_info.h"

#include <algorithm>
#include <array>

#include "format/file_names.h"
#include "format/story_numbers.h"
#include "story/saved_game.h"

namespace pp::slots {
std::string SavedGameName(int slot) {
  return std::string(kSavedGameName.With(slot).data());
}

std::string ThumbnailName(int slot) {
  return SavedGameName(slot) + ".png";
}

std::optional<int> SavedGameEpisode(std::span<const std::uint8_t> bytes) {
  // The fixed-size span below needs exactly this many bytes. ReadSlotGame reads up to one byte
  // more, so a longer file fails here too.
  if (bytes.size() != kSavedGameBytes) return std::nullopt;
  const SavedGameRecord r =
      ParseSavedGame(std::span<const std::uint8_t, kSavedGameBytes>(bytes.data(), kSavedGameBytes));
  if (r.EpisodeNumber > kLastEpisode) return std::nullopt;
  return r.EpisodeNumber;
}

std::string SavedAtText(std::time_t when) {
  std::tm local{};
  if (localtime_r(&when, &local) == nullptr) return "";
  std::array<char, 32> text{};
  const std::size_t n = std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M", &local);
  return std::string(text.data(), n);
}

host::Frame MakeThumbnail(const host::Frame& screen) {
  host::Frame small;
  if (screen.width <= 0 || screen.height <= 0) return small;
  small.width = kThumbnailWidth;
  small.height = kThumbnailHeight;
  small.rgb.resize(static_cast<std::size_t>(small.width) * static_cast<std::size_t>(small.height));
  for (int y = 0; y < small.height; ++y) {
    const int y0 = y * screen.height / small.height;
    const int y1 = std::max(y0 + 1, (y + 1) * screen.height / small.height);
    for (int x = 0; x < small.width; ++x) {
      const int x0 = x * screen.width / small.width;
      const int x1 = std::max(x0 + 1, (x + 1) * screen.width / small.width);
      std::array<std::uint32_t, 3> sum{};
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          const std::uint32_t px = screen.rgb[static_cast<std::size_t>(sy) * screen.width + sx];
          sum[0] += px >> 16 & 0xFF;
          sum[1] += px >> 8 & 0xFF;
          sum[2] += px & 0xFF;
        }
      }
      const auto n = static_cast<std::uint32_t>((y1 - y0) * (x1 - x0));
      // Adding n / 2 rounds to nearest: two pixels of 255 and two of 0 sum to 510, and (510 + 2) /
      // 4 is 128. A mean cannot pass 255, so no channel spills into the next.
      small.rgb[static_cast<std::size_t>(y) * small.width + x] =
          (sum[0] + n / 2) / n << 16 | (sum[1] + n / 2) / n << 8 | (sum[2] + n / 2) / n;
    }
  }
  return small;
}

}  // namespace pp::slots
