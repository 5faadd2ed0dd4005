#pragma once
// Picture bank, decoder and shown-picture state.
#include <array>
#include <cstdint>
#include <span>

namespace pp {

// The pattern memo's value before the first colour byte has been decoded: no byte matches it.
inline constexpr std::uint16_t kNoColourByte = 0x100;

// ShownPicture when nothing is known to be on screen, so that the next ShowPicture draws.
inline constexpr std::uint8_t kNothingShown = 255;

struct PictureState {
  std::span<std::uint8_t> ImageBank;  // heap block of 33000 bytes
  // How many bytes of ImageBank the last LoadPictureBank read; pictures are read only from these.
  std::uint16_t bank_bytes_loaded = 0;
  std::uint16_t LineBufferSegment = 0;
  std::span<std::uint8_t> LineBuffer;  // DOS block of LineBufferSize paragraphs
  std::uint16_t PictureWidth = 0;      // pixels
  std::uint16_t PictureHeight = 0;     // lines
  std::uint8_t ColourSet = 0;
  // The pattern memo: ColourPatterns is the decoded form of this colour byte.
  std::array<std::uint8_t, 4> ColourPatterns{};
  std::uint16_t memo_colour_byte = kNoColourByte;

  std::uint8_t StoryPicture = 0;
  std::uint16_t StoryPictureX = 0;
  std::uint16_t StoryPictureY = 0;
  std::uint16_t RecordStoryPicture = 1;
  std::uint8_t ShownPicture = kNothingShown;
  std::int16_t ShownPictureX = 0;
  std::int16_t ShownPictureY = 0;
  std::uint8_t ZonePictureActive = 0;
};

}  // namespace pp
