#pragma once
// Picture bank files prese<N>.bin, image<N>.bin and garde<N>.bin: a 5-byte header, PictureIndex
// (128 big-endian offsets into the data area, entry k for picture k + 1), then the data area.
#include <cstddef>

namespace pp {

inline constexpr int kBankPictures = 128;
inline constexpr std::size_t kPictureIndexBytes = 2 * kBankPictures;
// The data area starts behind the index; index offsets count from here.
inline constexpr std::size_t kDataAreaStart = kPictureIndexBytes;
// The engine reads this many bytes behind the header into ImageBank: the index and the data.
inline constexpr std::size_t kImageBankBytes = 33000;
inline constexpr std::size_t kBankDataBytes = kImageBankBytes - kPictureIndexBytes;

// Pictures 1 to 49 are drawn as they stand; 50 to 61 name animations (see world_records.h).
inline constexpr int kLastStillPicture = 49;

// A picture: a 3-byte header, PixelStream, a 2-byte separator and ColourStream, both streams
// run-length coded. Header byte 1 is the width in 8-pixel columns less 1, byte 2 the height in
// 8-line rows less 1; byte 0 is not read.
inline constexpr std::size_t kPictureColumnsByte = 1;
inline constexpr std::size_t kPictureRowsByte = 2;
inline constexpr std::size_t kPictureHeaderBytes = 3;
inline constexpr std::size_t kPictureSeparatorBytes = 2;
// The largest picture that is drawn: the whole 320 x 200 screen.
inline constexpr int kMaxPictureColumns = 40;
inline constexpr int kMaxPictureLines = 200;

}  // namespace pp
