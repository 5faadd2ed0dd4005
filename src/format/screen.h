#pragma once
// The logical screen every story is drawn for: 320 x 200 pixels, 40 x 25 cells of 8 x 8, the
// picture window above line 144 and the text window below.
#include <cstdint>

namespace pp {

inline constexpr std::uint16_t kScreenWidth = 320;
inline constexpr std::uint16_t kScreenLines = 200;
inline constexpr std::uint16_t kScreenRows = 25;
inline constexpr std::uint16_t kScreenColumns = 40;
inline constexpr std::uint16_t kPictureWindowLines = 144;
inline constexpr std::uint16_t kTextWindowTop = kPictureWindowLines;
inline constexpr std::uint16_t kTextWindowLines = kScreenLines - kTextWindowTop;

}  // namespace pp
