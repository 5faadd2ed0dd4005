#pragma once
// The four world tables of an episode and their records, as the world file holds them and as the
// engine keeps them in its heap blocks: counts, record sizes and field offsets. Numbers are
// little-endian; a list field's entry i is at the field + i (bytes) or + 2i (words).
#include <cstddef>

namespace pp {

// PersonTable: persons 1 to 20, record index = person - 1.
inline constexpr int kPersonCount = 20;
inline constexpr std::size_t kPersonRecordBytes = 4;
inline constexpr std::size_t kPersonFirstState = 0;
inline constexpr std::size_t kPersonMet = 1;
inline constexpr std::size_t kPersonStep = 2;
// Byte 3 is not read.
inline constexpr std::size_t kPersonTableBytes = kPersonCount * kPersonRecordBytes;

// AnimationTable: animations 50 to 61, record index = animation - 50.
inline constexpr int kAnimationCount = 12;
inline constexpr int kFirstAnimation = 50;
inline constexpr int kLastAnimation = kFirstAnimation + kAnimationCount - 1;
inline constexpr std::size_t kAnimationRecordBytes = 28;
inline constexpr int kMaxAnimationFrames = 5;
inline constexpr std::size_t kAnimationFrameCount = 0;
inline constexpr std::size_t kAnimationFramePictures = 2;  // 5 bytes
inline constexpr std::size_t kAnimationFrameX = 8;         // 5 words
inline constexpr std::size_t kAnimationFrameY = 18;        // 5 words
static_assert(kAnimationFrameY + 2 * kMaxAnimationFrames == kAnimationRecordBytes);

// ZoneTable: zones 0 to 11, rectangles in logical pixels, edges included.
inline constexpr int kZoneCount = 12;
inline constexpr std::size_t kZoneRecordBytes = 14;
inline constexpr std::size_t kZoneLeft = 0;
inline constexpr std::size_t kZoneTop = 2;
inline constexpr std::size_t kZoneRight = 4;
inline constexpr std::size_t kZoneBottom = 6;
inline constexpr std::size_t kZoneItems = 8;  // 5 bytes
inline constexpr int kZoneItemCount = 5;
static_assert(kZoneItems + kZoneItemCount + 1 == kZoneRecordBytes);

// StateRecord: states 0 to 109. Choice c's list starts at the field + c times the list's length.
inline constexpr int kStateCount = 110;
inline constexpr std::size_t kStateRecordBytes = 108;
inline constexpr int kChoiceCount = 3;
// Flag lists and effect lists hold five bytes; a choice's updates are four (person, step) pairs.
inline constexpr int kFlagListLength = 5;
inline constexpr int kChoiceUpdatePairs = 4;
inline constexpr std::size_t kStateConditions = 0;
inline constexpr std::size_t kStateMetText = 6;
inline constexpr std::size_t kStateMetPicture = 7;
inline constexpr std::size_t kStateFailText = 8;
inline constexpr std::size_t kStateFailPicture = 9;
inline constexpr std::size_t kStateMetX = 10;
inline constexpr std::size_t kStateMetY = 12;
inline constexpr std::size_t kStateFailX = 14;
inline constexpr std::size_t kStateFailY = 16;
inline constexpr std::size_t kStateEffects = 18;
inline constexpr std::size_t kStateChoiceTexts = 24;
inline constexpr std::size_t kStateChoiceConditions = 28;
inline constexpr std::size_t kStateChoiceUpdatesMet = 44;
inline constexpr std::size_t kStateChoiceUpdatesFailed = 68;
inline constexpr std::size_t kStateChoiceEffects = 92;
static_assert(kStateChoiceConditions + kChoiceCount * kFlagListLength + 1 ==
              kStateChoiceUpdatesMet);
static_assert(kStateChoiceUpdatesMet + 2 * kChoiceUpdatePairs * kChoiceCount ==
              kStateChoiceUpdatesFailed);
static_assert(kStateChoiceEffects + kChoiceCount * kFlagListLength + 1 == kStateRecordBytes);

// FlagTable: flags 0 to 255, one byte each (not part of the world file).
inline constexpr std::size_t kFlagTableBytes = 256;

}  // namespace pp
